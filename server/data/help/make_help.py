#!/usr/bin/env python3
"""Writes the stand-in's help site: en/ and nb/ below this folder, one HTML page per help
address the program opens (index.php/<language>/<path>), and an index page per language.
The server puts the address of the language's folder in place of @HELPBASE@, so the
pages' links work at any depth.

The texts are written by the project. Run from anywhere: python3 server/data/help/make_help.py
"""

import html
import os

HERE = os.path.dirname(os.path.abspath(__file__))

STYLE = """body { font-family: sans-serif; margin: 1.5em 2em; max-width: 46em; color: #222; line-height: 1.45; }
header { border-bottom: 3px solid #cd853f; margin-bottom: 1em; padding-bottom: .3em; }
header a { color: #8b4a2b; text-decoration: none; font-weight: bold; }
h1 { font-size: 1.5em; color: #5a3a1a; }
h2 { font-size: 1.15em; color: #5a3a1a; margin-top: 1.4em; }
li { margin: .25em 0; }
.note { background: #f4efe6; border-left: 4px solid #cd853f; padding: .5em .8em; }
.dot { display: inline-block; width: .9em; height: .9em; border-radius: 50%; vertical-align: middle; }"""

SITE = {"en": ("Lynvale help", "All help pages"), "nb": ("Hjelp til Lynvale", "Alle hjelpesider")}

# path -> {language: (title, body HTML)}
PAGES = {}


def page(path, en, nb):
    PAGES[path] = {"en": en, "nb": nb}


page("about",
     ("About Lynvale",
      "<p>Lynvale is a feeding program for horses. It keeps a register of your stables and horses, a library "
      "of feeds with their analyses, and works out each horse's daily requirement under the requirement "
      "systems in use in Europe and North America.</p>"
      "<p>From the requirement and the feeds you choose, Lynvale composes a ration, shows nutrient by nutrient "
      "how well it covers the horse's needs, divides it into meals and prints, mails or publishes the feeding "
      "plan for the stable and the horse owner.</p>"
      "<p>Your data are kept on your own computer and mirrored to the Lynvale server, so that you can work "
      "offline and restore your register from a backup.</p>"),
     ("Om Lynvale",
      "<p>Lynvale er et fôringsprogram for hester. Programmet har et register over staller og hester, et "
      "bibliotek med fôr og fôranalyser, og beregner dagsbehovet for hver hest etter behovssystemene som "
      "brukes i Europa og Nord-Amerika.</p>"
      "<p>Ut fra behovet og fôrene du velger, setter Lynvale sammen en rasjon, viser for hvert næringsstoff "
      "hvor godt den dekker hestens behov, fordeler den på måltider og skriver ut, sender eller publiserer "
      "fôrplanen for stallen og hesteeieren.</p>"
      "<p>Dataene dine lagres på din egen datamaskin og speiles til Lynvale-serveren, slik at du kan arbeide "
      "frakoblet og hente registeret tilbake fra en sikkerhetskopi.</p>"))

page("program/3compare-features",
     ("Program versions and features",
      "<p>Lynvale 3 comes in one edition. Every installation can:</p><ul>"
      "<li>keep any number of stables, horses and feed lists;</li>"
      "<li>calculate requirements under NRC 2007, GfE 2014, INRA, the Nordic system and CBV;</li>"
      "<li>compose rations, split them into meals and print or mail feeding plans;</li>"
      "<li>publish mobile pages with a QR code for the stable staff;</li>"
      "<li>read laboratory feed analyses and keep your own feeds;</li>"
      "<li>work offline and back up to this computer or to the server.</li></ul>"
      "<p>Feed companies get the feed editor in addition, to publish the feeds of their brands.</p>"),
     ("Programversjoner og funksjoner",
      "<p>Lynvale 3 finnes i én utgave. Alle installasjoner kan:</p><ul>"
      "<li>ha så mange staller, hester og fôrlister du vil;</li>"
      "<li>beregne behov etter NRC 2007, GfE 2014, INRA, det nordiske systemet og CBV;</li>"
      "<li>sette sammen rasjoner, fordele dem på måltider og skrive ut eller sende fôrplaner;</li>"
      "<li>publisere mobilsider med QR-kode for de som steller i stallen;</li>"
      "<li>lese fôranalyser fra laboratoriet og ta vare på dine egne fôr;</li>"
      "<li>arbeide frakoblet og ta sikkerhetskopi på denne datamaskinen eller på serveren.</li></ul>"
      "<p>Fôrfirmaer får i tillegg fôrredigeringen, der de publiserer fôrene til merkene sine.</p>"))

page("program/3latest-version",
     ("What is new in version 3.50",
      "<ul><li>The whole register is mirrored to the Lynvale server and can be restored from a server backup.</li>"
      "<li>Mobile pages with QR codes for the stable and for each horse.</li>"
      "<li>Horse groups with activities, such as a summer on pasture or a training camp.</li>"
      "<li>Feed prices are shared between the stable feed list and the horses' rations.</li>"
      "<li>Web horses: owners register their horses on the web and ask a consultant for advice.</li></ul>"
      "<p class=\"note\">Lynvale checks for a new version at every start and tells you on the start page "
      "when one is ready.</p>"),
     ("Nytt i versjon 3.50",
      "<ul><li>Hele registeret speiles til Lynvale-serveren og kan hentes tilbake fra en sikkerhetskopi der.</li>"
      "<li>Mobilsider med QR-kode for stallen og for hver hest.</li>"
      "<li>Hestegrupper med aktiviteter, for eksempel en sommer på beite eller en treningsleir.</li>"
      "<li>Fôrprisene deles mellom stallfôrlisten og hestenes rasjoner.</li>"
      "<li>Webhester: eiere registrerer hestene sine på nettet og ber en rådgiver om råd.</li></ul>"
      "<p class=\"note\">Lynvale ser etter en ny versjon ved hver oppstart og sier fra på startsiden når "
      "en ny versjon er klar.</p>"))

page("articles/norms-requirements",
     ("Norms and requirements",
      "<p>A horse's requirement is the amount of each nutrient it needs per day to keep its body weight, "
      "work, grow, carry a foal or produce milk. Lynvale calculates it from the horse's category, body weight, "
      "age, work and reproduction dates.</p>"
      "<h2>The requirement systems</h2><ul>"
      "<li><b>NRC 2007</b> (USA): digestible energy in Mcal and crude protein;</li>"
      "<li><b>GfE 2014</b> (Germany): metabolisable energy and pre-caecal digestible protein;</li>"
      "<li><b>INRA</b> (France): horse feed units (UFC) and MADC;</li>"
      "<li><b>the Nordic system</b>: feed units (FEh) and digestible crude protein;</li>"
      "<li><b>CBV</b> (the Netherlands): EWpa and VREp.</li></ul>"
      "<p>Choose the system under <i>Energy and protein calculation</i> on the main window's settings page. "
      "Minerals and vitamins follow NRC 2007 where a system gives no figure of its own.</p>"),
     ("Normer og behov",
      "<p>En hests behov er mengden av hvert næringsstoff den trenger per dag for å holde vekten, arbeide, "
      "vokse, bære fram et føll eller produsere melk. Lynvale beregner behovet ut fra hestens kategori, "
      "kroppsvekt, alder, arbeid og datoer for bedekning og fødsel.</p>"
      "<h2>Behovssystemene</h2><ul>"
      "<li><b>NRC 2007</b> (USA): fordøyelig energi i Mcal og råprotein;</li>"
      "<li><b>GfE 2014</b> (Tyskland): omsettelig energi og prececalt fordøyelig protein;</li>"
      "<li><b>INRA</b> (Frankrike): fôrenheter for hest (UFC) og MADC;</li>"
      "<li><b>det nordiske systemet</b>: fôrenheter (FEh) og fordøyelig råprotein;</li>"
      "<li><b>CBV</b> (Nederland): EWpa og VREp.</li></ul>"
      "<p>Velg system under <i>Beregning av energi og protein</i> på innstillingssiden i hovedvinduet. "
      "Mineraler og vitaminer følger NRC 2007 der et system ikke har egne tall.</p>"))

page("articles/digestion",
     ("The horse's digestion",
      "<p>The horse is a grazing animal with a small stomach and a large hindgut. It is made to eat fibre-rich "
      "feed in small portions most of the day.</p><ul>"
      "<li>Give at least 1.5 kg roughage dry matter per 100 kg body weight a day, spread over the day.</li>"
      "<li>Starch is digested in the small intestine only up to a limit: give at most 1.5 g starch per kg body "
      "weight in one meal, or starch reaches the hindgut and upsets its microbes.</li>"
      "<li>Change feeds gradually, over one to two weeks.</li>"
      "<li>Clean water and salt must always be available.</li></ul>"
      "<p>Lynvale's dry-matter control and feeding advice on the ration page follow these rules.</p>"),
     ("Hestens fordøyelse",
      "<p>Hesten er et beitedyr med en liten magesekk og en stor tykktarm. Den er skapt for å spise fiberrikt "
      "fôr i små porsjoner det meste av døgnet.</p><ul>"
      "<li>Gi minst 1,5 kg tørrstoff fra grovfôr per 100 kg kroppsvekt per dag, fordelt over døgnet.</li>"
      "<li>Stivelse fordøyes i tynntarmen bare opp til en grense: gi høyst 1,5 g stivelse per kg kroppsvekt i ett "
      "måltid, ellers når stivelsen tykktarmen og forstyrrer mikrobene der.</li>"
      "<li>Bytt fôr gradvis, over én til to uker.</li>"
      "<li>Rent vann og salt skal alltid være tilgjengelig.</li></ul>"
      "<p>Tørrstoffkontrollen og fôringsrådene på rasjonssiden i Lynvale følger disse reglene.</p>"))

page("start/3help",
     ("Getting started",
      "<ol><li>Create a stable with the stable button of the tool bar, or open one of yours in the tree on the "
      "left.</li>"
      "<li>Add a horse: give its name, breed, category (young horse, maintenance, work, pregnant or lactating "
      "mare, breeding stallion) and body weight.</li>"
      "<li>On the horse's <i>Feeds and feeding</i> page, select feeds from the stable feed list or the guaranty "
      "list and set the amounts. The nutrient coverage shows what is missing or too much.</li>"
      "<li>Divide the ration into the stable's meals on the meal sheet, and print or mail the feeding plan.</li>"
      "</ol><p class=\"note\">Lynvale saves your work automatically; closing a window asks before it drops "
      "changes.</p>"),
     ("Kom i gang",
      "<ol><li>Lag en stall med stallknappen på verktøylinjen, eller åpne en av dine staller i treet til "
      "venstre.</li>"
      "<li>Legg til en hest: oppgi navn, rase, kategori (unghest, vedlikehold, arbeid, drektig eller diegivende "
      "hoppe, avlshingst) og kroppsvekt.</li>"
      "<li>På hestens side <i>Fôr og fôring</i> velger du fôr fra stallfôrlisten eller garantifôrlisten og "
      "setter mengdene. Dekningen av næringsbehovet viser hva som mangler eller er for mye.</li>"
      "<li>Fordel rasjonen på stallens måltider i måltidsfordelingen, og skriv ut eller send fôrplanen.</li>"
      "</ol><p class=\"note\">Lynvale lagrer arbeidet ditt automatisk; når du lukker et vindu, blir du spurt "
      "før endringer forkastes.</p>"))

page("3manual",
     ("The Lynvale manual",
      "<p>The manual follows the program's windows:</p><ul>"
      "<li><a href=\"3manual/3stable\">The stable window</a> and <a href=\"3manual/3other/3contactbook\">the contact "
      "book</a>;</li>"
      "<li>horses: <a href=\"3manual/3horses/3training\">work and training</a>, "
      "<a href=\"3manual/3horses/3breedingintensity\">growth</a>, "
      "<a href=\"3manual/3horses/3weight-calculator\">weight from chest girth</a>;</li>"
      "<li>rations: <a href=\"3manual/3rations\">choosing feeds</a>, "
      "<a href=\"3manual/3rations/3rationsheet\">the ration sheet</a>, "
      "<a href=\"3manual/3rations/3grazing\">grazing</a>, "
      "<a href=\"3manual/3rations/3mobile-rations\">mobile rations</a>;</li>"
      "<li>feeds: <a href=\"3manual/3feed-lists\">feed lists</a>, "
      "<a href=\"3manual/3feed-lists/3feedmix\">feed mixes</a>, "
      "<a href=\"3manual/3feed-lists/3feedprices\">prices</a>;</li>"
      "<li><a href=\"3manual/3mail\">e-mail</a> and <a href=\"3manual/3treatments/3symbols\">treatments</a>.</li>"
      "</ul>"),
     ("Brukerveiledning for Lynvale",
      "<p>Veiledningen følger vinduene i programmet:</p><ul>"
      "<li><a href=\"3manual/3stable\">Stallvinduet</a> og <a href=\"3manual/3other/3contactbook\">kontaktboken"
      "</a>;</li>"
      "<li>hester: <a href=\"3manual/3horses/3training\">arbeid og trening</a>, "
      "<a href=\"3manual/3horses/3breedingintensity\">vekst</a>, "
      "<a href=\"3manual/3horses/3weight-calculator\">vekt ut fra brystomfang</a>;</li>"
      "<li>rasjoner: <a href=\"3manual/3rations\">valg av fôr</a>, "
      "<a href=\"3manual/3rations/3rationsheet\">fôrplanen</a>, "
      "<a href=\"3manual/3rations/3grazing\">beiting</a>, "
      "<a href=\"3manual/3rations/3mobile-rations\">rasjoner på mobilen</a>;</li>"
      "<li>fôr: <a href=\"3manual/3feed-lists\">fôrlister</a>, "
      "<a href=\"3manual/3feed-lists/3feedmix\">fôrblandinger</a>, "
      "<a href=\"3manual/3feed-lists/3feedprices\">priser</a>;</li>"
      "<li><a href=\"3manual/3mail\">e-post</a> og <a href=\"3manual/3treatments/3symbols\">behandlinger</a>.</li>"
      "</ul>"))

page("3manual/3demos",
     ("Guided tours",
      "<p>Three short tours through the program, each about five minutes:</p><ol>"
      "<li><b>A new horse.</b> Open a stable, press <i>New horse</i>, give name, breed and category, and let "
      "Lynvale lead you from page to page with the green ready buttons.</li>"
      "<li><b>A ration.</b> On <i>Feeds and feeding</i>, choose hay and a concentrate, set the amounts until the "
      "coverage bars are green, then split the ration into meals.</li>"
      "<li><b>A feeding plan for the stable.</b> On the stable's feeding page, show the meal chart and print it "
      "for the feed room wall.</li></ol>"),
     ("Omvisninger",
      "<p>Tre korte omvisninger i programmet, hver på omtrent fem minutter:</p><ol>"
      "<li><b>En ny hest.</b> Åpne en stall, trykk <i>Ny hest</i>, oppgi navn, rase og kategori, og la Lynvale "
      "lede deg fra side til side med de grønne ferdig-knappene.</li>"
      "<li><b>En rasjon.</b> På <i>Fôr og fôring</i> velger du høy og et kraftfôr, og justerer mengdene til "
      "dekningsstolpene er grønne. Fordel så rasjonen på måltider.</li>"
      "<li><b>En fôrplan for stallen.</b> På stallens fôringsside viser du måltidsplanen og skriver den ut til "
      "veggen i fôrrommet.</li></ol>"))

page("3manual/3mail",
     ("Sending e-mail from Lynvale",
      "<p>Lynvale never sends mail itself: it hands each mail to the mail program of your desktop.</p><ul>"
      "<li>With a mail program that opens drafts (for example Thunderbird or Evolution), the mail opens "
      "complete, with the reports attached, ready for you to read through and send.</li>"
      "<li>With a plain <i>mailto</i> handler only the address, subject and text go along. Lynvale then copies the "
      "attachments to a folder and opens it, so that you can drag them into the mail.</li>"
      "<li>Without any mail program set up, the e-mail buttons are disabled.</li></ul>"
      "<p>In the mail window, tick the reports of the stable and of each horse to send, and whether the stable "
      "owner and the horse owners get the mail. <i>Mail</i> in the main menu shows what Lynvale found on "
      "this computer.</p>"),
     ("Sende e-post fra Lynvale",
      "<p>Lynvale sender aldri e-post selv: hver e-post leveres til e-postprogrammet på skrivebordet ditt.</p><ul>"
      "<li>Med et e-postprogram som åpner utkast (for eksempel Thunderbird eller Evolution), åpnes e-posten "
      "ferdig med rapportene som vedlegg, klar til at du leser den gjennom og sender den.</li>"
      "<li>Med en enkel <i>mailto</i>-kobling følger bare adresse, emne og tekst med. Lynvale kopierer da "
      "vedleggene til en mappe og åpner den, så du kan dra dem inn i e-posten.</li>"
      "<li>Uten noe e-postprogram satt opp er e-postknappene slått av.</li></ul>"
      "<p>I e-postvinduet krysser du av for rapportene om stallen og hver hest som skal sendes, og om stalleier "
      "og hesteeiere skal få e-posten. <i>E-post</i> i hovedmenyen viser hva Lynvale fant på denne "
      "datamaskinen.</p>"))

page("3manual/3other/3contactbook",
     ("The contact book",
      "<p>The contact book holds the people your stables and horses refer to: owners, veterinarians, farriers "
      "and feed advisers.</p><ul>"
      "<li>Type a few letters in the search box to find a contact; double-click the e-mail address to write to "
      "the contact, or the web address to open it.</li>"
      "<li>The owner of a stable or a horse is chosen from the contact book. When a name is not there yet, "
      "Lynvale offers to create the contact.</li>"
      "<li>A contact in use by a horse or a stable cannot be deleted.</li></ul>"),
     ("Kontaktboken",
      "<p>Kontaktboken inneholder personene som stallene og hestene dine viser til: eiere, veterinærer, "
      "hovslagere og fôrrådgivere.</p><ul>"
      "<li>Skriv noen bokstaver i søkefeltet for å finne en kontakt; dobbeltklikk e-postadressen for å skrive til "
      "kontakten, eller nettadressen for å åpne den.</li>"
      "<li>Eieren av en stall eller en hest velges fra kontaktboken. Finnes ikke navnet ennå, tilbyr Lynvale å "
      "opprette kontakten.</li>"
      "<li>En kontakt som brukes av en hest eller en stall, kan ikke slettes.</li></ul>"))

page("3manual/3profeatures/3stablequickfeed",
     ("The stable's quick feed list",
      "<p>A quick feed list is a short list of the feeds a stable actually uses. Choose one for the stable on its "
      "settings page; every horse of the stable then starts its feed choice from that list instead of the whole "
      "feed library.</p>"
      "<p>Make and edit quick feed lists under <i>Settings &rarr; Quick feed lists</i>.</p>"),
     ("Stallens hurtigfôrliste",
      "<p>En hurtigfôrliste er en kort liste over fôrene en stall faktisk bruker. Velg en liste for stallen på "
      "innstillingssiden dens; alle hestene i stallen begynner da fôrvalget fra denne listen i stedet for hele "
      "fôrbiblioteket.</p>"
      "<p>Lag og endre hurtigfôrlister under <i>Innstillinger &rarr; Hurtigfôrlister</i>.</p>"))

page("3manual/3profeatures/3quickfeedlist",
     ("Quick feed lists",
      "<ul><li><b>New</b> proposes a name (My quick feed list 1, 2, …) that you can change.</li>"
      "<li>Add feeds by double-clicking them in the feed tree; remove them the same way.</li>"
      "<li>A quick feed list should hold at least one roughage: the list shows a warning when it has none.</li>"
      "<li>A list chosen by a stable cannot be deleted until the stable uses another.</li></ul>"),
     ("Hurtigfôrlister",
      "<ul><li><b>Ny</b> foreslår et navn (Min hurtigfôrliste 1, 2, …) som du kan endre.</li>"
      "<li>Legg til fôr ved å dobbeltklikke dem i fôrtreet; fjern dem på samme måte.</li>"
      "<li>En hurtigfôrliste bør ha minst ett grovfôr: listen viser en advarsel når den mangler grovfôr.</li>"
      "<li>En liste som en stall har valgt, kan ikke slettes før stallen bruker en annen.</li></ul>"))

page("3manual/3profeatures/3decimalsettings",
     ("Decimals in reports",
      "<p>Each nutrient is printed with the number of decimals that suits its size: no decimals for energy in "
      "MJ and protein in grams, two for selenium and cobalt in milligrams.</p>"
      "<p>Double-click the number in the last column of a nutrient to change it. <i>Reset</i> gives every "
      "nutrient its default again. You can also let Lynvale round every value to three significant "
      "digits.</p>"),
     ("Desimaler i rapporter",
      "<p>Hvert næringsstoff skrives ut med antall desimaler som passer størrelsen: ingen desimaler for energi i "
      "MJ og protein i gram, to for selen og kobolt i milligram.</p>"
      "<p>Dobbeltklikk tallet i den siste kolonnen for et næringsstoff for å endre det. <i>Tilbakestill</i> gir "
      "alle næringsstoffene standardverdien igjen. Du kan også la Lynvale runde alle verdier til tre gjeldende "
      "sifre.</p>"))

page("3manual/3profeatures/3my-breeds",
     ("My breeds",
      "<p>Lynvale knows the common breeds with their adult weights and blood types. <i>My breeds</i> is your "
      "short list of the breeds you meet most: they come first when you choose the breed of a new horse.</p>"
      "<p>Miss a breed? Contact us with its name and typical weights, and we add it to the breed list.</p>"),
     ("Mine raser",
      "<p>Lynvale kjenner de vanlige rasene med voksenvekt og blodtype. <i>Mine raser</i> er din egen kortliste "
      "over rasene du oftest møter: de kommer først når du velger rase for en ny hest.</p>"
      "<p>Savner du en rase? Kontakt oss med navnet og vanlige vekter, så legger vi den til i raselisten.</p>"))

page("3manual/3feed-lists",
     ("Feed lists",
      "<p>A feed list is a collection of feeds with their analyses. There are several kinds:</p><ul>"
      "<li>the <b>guaranty list</b> of your country: the feeds on sale there, kept up to date from the server;</li>"
      "<li>the <b>stable feed list</b> of each stable, with the prices the stable pays;</li>"
      "<li><b>my feeds</b>: feeds you have analysed or made yourself;</li>"
      "<li><b>feed mixes</b> that you compose from other feeds;</li>"
      "<li>feed lists of your own, for example for a customer.</li></ul>"
      "<p>Open a list from the tree on the left. Its pages show the feeds, one feed's values, copying, prices, "
      "comparison and export.</p>"),
     ("Fôrlister",
      "<p>En fôrliste er en samling fôr med analysene deres. Det finnes flere slags:</p><ul>"
      "<li><b>garantifôrlisten</b> for landet ditt: fôrene som selges der, holdt oppdatert fra serveren;</li>"
      "<li><b>stallfôrlisten</b> for hver stall, med prisene stallen betaler;</li>"
      "<li><b>mine fôr</b>: fôr du selv har analysert eller laget;</li>"
      "<li><b>fôrblandinger</b> som du setter sammen av andre fôr;</li>"
      "<li>egne fôrlister, for eksempel for en kunde.</li></ul>"
      "<p>Åpne en liste fra treet til venstre. Sidene viser fôrene, verdiene til ett fôr, kopiering, priser, "
      "sammenligning og eksport.</p>"))

page("3manual/3feed-lists/3nutritioncolors",
     ("What the colours of the nutrient values mean",
      "<ul><li><b>Black</b>: an analysed value.</li>"
      "<li><b>Grey</b>: a value Lynvale took from a template feed, because the analysis did not give it.</li>"
      "<li><b>Green</b>: a value you have entered yourself.</li></ul>"
      "<p>A value outside the range usual for the feed type is marked, so that typing errors are found before the "
      "feed is used in a ration.</p>"),
     ("Hva fargene på næringsverdiene betyr",
      "<ul><li><b>Svart</b>: en analysert verdi.</li>"
      "<li><b>Grå</b>: en verdi Lynvale har hentet fra et malfôr, fordi analysen ikke oppga den.</li>"
      "<li><b>Grønn</b>: en verdi du har skrevet inn selv.</li></ul>"
      "<p>En verdi utenfor det vanlige området for fôrtypen blir merket, slik at skrivefeil oppdages før fôret "
      "brukes i en rasjon.</p>"))

page("3manual/3feed-lists/3change-feed",
     ("Changing a feed",
      "<p>The feeds of the guaranty list are published by the feed companies and cannot be changed. When you "
      "change the values of a commercial feed, Lynvale stores the changed feed as one of your own feeds and "
      "leaves the original as it is.</p>"
      "<p>Your own feeds can be changed freely: edit the values, press the accept button, and every ration "
      "that uses the feed is calculated again.</p>"),
     ("Endre et fôr",
      "<p>Fôrene i garantifôrlisten publiseres av fôrfirmaene og kan ikke endres. Når du endrer verdiene til et "
      "kommersielt fôr, lagrer Lynvale det endrede fôret som et av dine egne fôr og lar originalen være som "
      "den er.</p>"
      "<p>Dine egne fôr kan du endre fritt: endre verdiene, trykk på godta-knappen, så beregnes alle rasjoner som "
      "bruker fôret, på nytt.</p>"))

page("3manual/3feed-lists/3importfeedanalysis",
     ("Reading a laboratory feed analysis",
      "<ol><li>Ask the laboratory for the analysis as a file (XML) besides the PDF report.</li>"
      "<li>Choose <i>Read a laboratory feed analysis from file</i> on the new-feed page and pick the file.</li>"
      "<li>Check the feed type Lynvale suggests, and choose how the nutrients that were not analysed are filled: "
      "from a template feed that Lynvale selects, or one you select yourself.</li>"
      "<li>Accept the feed: it joins <i>My feeds</i> and can be used in rations at once.</li></ol>"
      "<p class=\"note\">A PDF report alone holds no digital analysis; create the feed from a template feed and "
      "type the analysed values.</p>"),
     ("Lese inn en fôranalyse fra laboratoriet",
      "<ol><li>Be laboratoriet om analysen som fil (XML) i tillegg til PDF-rapporten.</li>"
      "<li>Velg <i>Les en fôranalyse fra laboratoriet fra fil</i> på siden for nytt fôr, og velg filen.</li>"
      "<li>Kontroller fôrtypen Lynvale foreslår, og velg hvordan næringsstoffene som ikke ble analysert, skal "
      "fylles ut: fra et malfôr Lynvale velger, eller et du velger selv.</li>"
      "<li>Godta fôret: det legges i <i>Mine fôr</i> og kan brukes i rasjoner med en gang.</li></ol>"
      "<p class=\"note\">En PDF-rapport alene inneholder ingen digital analyse; lag fôret fra et malfôr og "
      "skriv inn de analyserte verdiene.</p>"))

page("3manual/3feed-lists/3template-feeds",
     ("A new feed from a template",
      "<p>A template feed is a typical feed of a kind (early cut hay, haylage, oats …) with values from the public "
      "feed tables. A new feed starts as a copy of the template you choose; change the values you know, such as "
      "dry matter, energy and protein from an analysis, and keep the template's values for the rest.</p>"
      "<p>Give the feed a name you will recognise, for example the supplier and the year of the harvest.</p>"),
     ("Nytt fôr fra et malfôr",
      "<p>Et malfôr er et typisk fôr av et slag (tidlig slått høy, høyensilasje, havre …) med verdier fra de "
      "offentlige fôrtabellene. Et nytt fôr begynner som en kopi av malfôret du velger; endre verdiene du kjenner, "
      "som tørrstoff, energi og protein fra en analyse, og behold malfôrets verdier for resten.</p>"
      "<p>Gi fôret et navn du kjenner igjen, for eksempel leverandøren og året høyet ble høstet.</p>"))

page("3manual/3feed-lists/3analyze",
     ("The feed analysis report",
      "<p>The report shows the feed's analysis per kg feed and per kg dry matter, with the energy and protein in "
      "the units of your requirement system. Print it, save it as PDF, or mail it to the horse owner or the "
      "feed supplier.</p>"),
     ("Rapporten om fôranalysen",
      "<p>Rapporten viser fôrets analyse per kg fôr og per kg tørrstoff, med energi og protein i enhetene til "
      "behovssystemet ditt. Skriv den ut, lagre den som PDF, eller send den til hesteeieren eller "
      "fôrleverandøren.</p>"))

page("3manual/3feed-lists/3feedmix",
     ("Feed mixes",
      "<p>A feed mix is a feed you make yourself from other feeds, for example oats, beet pulp and a mineral "
      "mixed in the feed room.</p><ol>"
      "<li>Double-click the feeds of the mix in the tree.</li>"
      "<li>Set how many kilograms of each go into the batch; Lynvale shows the nutrients per kg of the mix and its "
      "price.</li>"
      "<li>Test the mix on one of your horses, then save it as one feed or as a feed list.</li></ol>"),
     ("Fôrblandinger",
      "<p>En fôrblanding er et fôr du lager selv av andre fôr, for eksempel havre, betfiber og et mineral som "
      "blandes i fôrrommet.</p><ol>"
      "<li>Dobbeltklikk fôrene i blandingen i treet.</li>"
      "<li>Angi hvor mange kilo av hvert som går i blandingen; Lynvale viser næringsinnholdet per kg blanding og "
      "prisen.</li>"
      "<li>Test blandingen på en av hestene dine, og lagre den så som ett fôr eller som en fôrliste.</li></ol>"))

page("3manual/3feed-lists/3feedprices",
     ("Feed prices",
      "<p>Each stable feed list keeps the price per kg that the stable pays for its feeds. The horses' rations "
      "take the prices from there, so the cost of each ration and of the stable's feeding is shown.</p>"
      "<p>Double-click a brand on the prices page to set the prices of its feeds, or pass the prices of one "
      "list on to other lists. A price changed in one horse's ration applies to that horse only until you "
      "update the horses from the stable feed list.</p>"),
     ("Fôrpriser",
      "<p>Hver stallfôrliste har prisen per kg som stallen betaler for fôrene sine. Hestenes rasjoner henter "
      "prisene derfra, slik at kostnaden for hver rasjon og for stallens fôring vises.</p>"
      "<p>Dobbeltklikk et merke på prissiden for å sette prisene på fôrene, eller gi prisene i én liste videre "
      "til andre lister. En pris som endres i rasjonen til én hest, gjelder bare den hesten til du oppdaterer "
      "hestene fra stallfôrlisten.</p>"))

page("3manual/3feed-lists/3compare-feed",
     ("Comparing feeds",
      "<p>Select the feeds and the nutrients to compare; Lynvale lines them up per kg feed or per kg dry matter. "
      "Sort by one nutrient to find, for example, the concentrate with the most protein, or by price to find the "
      "cheapest energy.</p>"),
     ("Sammenligne fôr",
      "<p>Velg fôrene og næringsstoffene som skal sammenlignes; Lynvale stiller dem opp per kg fôr eller per kg "
      "tørrstoff. Sorter etter ett næringsstoff for for eksempel å finne kraftfôret med mest protein, eller "
      "etter pris for å finne den billigste energien.</p>"))

page("3manual/feed-lists/opensource-feeds",
     ("Open-source feed lists",
      "<p>Open-source feed lists are lists of feeds with values from public feed tables, free for everyone to "
      "use. They complement the guaranty list with feeds that no feed company publishes, such as home-grown "
      "grain and by-products.</p>"
      "<p>Download a new list from the <i>Feeds</i> menu when one is available for your country.</p>"),
     ("Åpne fôrlister",
      "<p>Åpne fôrlister er lister over fôr med verdier fra offentlige fôrtabeller, fritt tilgjengelige for alle. "
      "De utfyller garantifôrlisten med fôr som ingen fôrfirmaer publiserer, som korn fra egen gård og "
      "biprodukter.</p>"
      "<p>Last ned en ny liste fra menyen <i>Fôr</i> når det finnes en for landet ditt.</p>"))

page("3manual/3rations",
     ("Choosing the feeds of a ration",
      "<p>On the feed selection page, pick the feed list to choose from (the stable's quick feed list, the "
      "stable feed list, the guaranty list or your own feeds) and double-click the feeds for the ration.</p><ul>"
      "<li>Start with the roughage, then add concentrate only where the roughage falls short.</li>"
      "<li>Take the ration of another horse of the stable as a starting point with <i>Keep the selected "
      "feeds</i>.</li>"
      "<li>Then set the amounts on the <i>Feed amounts</i> page.</li></ul>"),
     ("Velge fôrene i en rasjon",
      "<p>På siden for fôrvalg velger du fôrlisten du vil velge fra (stallens hurtigfôrliste, stallfôrlisten, "
      "garantifôrlisten eller dine egne fôr) og dobbeltklikker fôrene til rasjonen.</p><ul>"
      "<li>Begynn med grovfôret, og legg bare til kraftfôr der grovfôret ikke strekker til.</li>"
      "<li>Bruk rasjonen til en annen hest i stallen som utgangspunkt med <i>Behold de valgte fôrene</i>.</li>"
      "<li>Sett så mengdene på siden <i>Fôrmengder</i>.</li></ul>"))

page("3manual/3rations/3feedmissing",
     ("Missing feeds",
      "<p>A feed of the ration that Lynvale cannot find in the feed library is shown as missing. That happens when "
      "a feed company withdraws a feed, or when you work offline without the feeds prepared.</p>"
      "<p>The ration keeps the feed's line until you remove it. Replace the feed by a similar one and update the "
      "ration; the requirement coverage is calculated without the missing feed until then.</p>"),
     ("Manglende fôr",
      "<p>Et fôr i rasjonen som Lynvale ikke finner i fôrbiblioteket, vises som manglende. Det skjer når et "
      "fôrfirma trekker tilbake et fôr, eller når du arbeider frakoblet uten at fôrene er klargjort.</p>"
      "<p>Rasjonen beholder linjen for fôret til du fjerner den. Bytt ut fôret med et lignende og oppdater "
      "rasjonen; dekningen av behovet beregnes uten det manglende fôret til da.</p>"))

page("3manual/3rations/3rationsheet",
     ("The ration sheet",
      "<p>The ration sheet is the feeding plan of one horse: the feeds and amounts per day and per meal, the "
      "requirement, what the ration provides, and the advice on roughage, starch, sugar and minerals.</p>"
      "<p>The simple ration sheet shows only feeds and amounts, for the stable wall. Print either sheet, save it "
      "as a file, or mail it to the horse owner.</p>"),
     ("Fôrplanen",
      "<p>Fôrplanen er fôringsplanen for én hest: fôr og mengder per dag og per måltid, behovet, hva rasjonen "
      "gir, og rådene om grovfôr, stivelse, sukker og mineraler.</p>"
      "<p>Den enkle fôrplanen viser bare fôr og mengder, til stallveggen. Skriv ut en av dem, lagre den som fil, "
      "eller send den til hesteeieren.</p>"))

page("3manual/3rations/3grazing",
     ("Grazing",
      "<p>For a horse on pasture, set the hours on pasture a day and the pasture quality (little, average or "
      "plenty of grass). Lynvale estimates the grass the horse eats and adds it to the ration as a pasture "
      "feed.</p><p>Remember to quit grazing in the autumn, or the ration counts grass the horse no longer "
      "gets.</p>"),
     ("Beiting",
      "<p>For en hest på beite oppgir du timer på beite per dag og beitekvaliteten (lite, middels eller rikelig "
      "med gress). Lynvale anslår hvor mye gress hesten spiser, og legger det til i rasjonen som beitefôr.</p>"
      "<p>Husk å avslutte beitingen om høsten, ellers regner rasjonen med gress hesten ikke lenger får.</p>"))

page("3manual/3rations/3mobile-rations",
     ("Mobile rations and QR codes",
      "<p>Lynvale publishes the day's rations as a web page for mobile phones: one page per horse, or one for "
      "the stable with all its horses.</p><ol>"
      "<li>Press <i>Single horse mobile report</i> or <i>Stable and horses mobile report</i>.</li>"
      "<li>Print the QR code and hang it in the feed room, or copy the address to a message.</li>"
      "<li>The stable staff scan the code with the phone's camera and see the current rations.</li></ol>"
      "<p class=\"note\">The page follows the ration: after a change, publish it again.</p>"),
     ("Rasjoner på mobilen og QR-koder",
      "<p>Lynvale publiserer dagens rasjoner som en nettside for mobiltelefoner: én side per hest, eller én for "
      "stallen med alle hestene.</p><ol>"
      "<li>Trykk <i>Mobilrapport for én hest</i> eller <i>Mobilrapport for stall og hester</i>.</li>"
      "<li>Skriv ut QR-koden og heng den i fôrrommet, eller kopier adressen til en melding.</li>"
      "<li>De som steller i stallen, skanner koden med kameraet på telefonen og ser rasjonene slik de er nå."
      "</li></ol><p class=\"note\">Siden følger rasjonen: publiser den på nytt etter en endring.</p>"))

page("3manual/3horses/3weight-calculator",
     ("Weight from chest girth",
      "<p>Without a scale, a horse's weight can be estimated from its chest girth, measured with a tape just "
      "behind the withers and the elbows after breathing out.</p>"
      "<p>Enter the girth in centimetres; Lynvale calculates the weight for the horse's breed type. The other way "
      "round, the calculator gives the girth a horse of a wanted weight has. Mark weights taken on a scale as "
      "weighed: they count more than estimates.</p>"),
     ("Vekt ut fra brystomfang",
      "<p>Uten vekt kan hestens vekt anslås ut fra brystomfanget, målt med målebånd rett bak manken og albuene "
      "etter en utånding.</p>"
      "<p>Skriv inn omfanget i centimeter; Lynvale beregner vekten for hestens rasetype. Omvendt gir kalkulatoren "
      "brystomfanget en hest med ønsket vekt har. Merk vekter som er tatt på vekt, som veid: de teller mer enn "
      "anslag.</p>"))

page("3manual/3horses/3training",
     ("Work and training",
      "<p>The energy a horse needs for work is given as a share of its maintenance requirement:</p><ul>"
      "<li><b>light</b>: recreational riding, the beginning of training;</li>"
      "<li><b>moderate</b>: school horses, dressage and show jumping;</li>"
      "<li><b>hard</b>: eventing, polo, racing training;</li>"
      "<li><b>very hard</b>: racing and endurance competition.</li></ul>"
      "<p>Choose the level that matches the horse's week, not its hardest day. You can set a work factor of "
      "your own when the standard levels do not fit.</p>"),
     ("Arbeid og trening",
      "<p>Energien en hest trenger til arbeid, oppgis som en andel av vedlikeholdsbehovet:</p><ul>"
      "<li><b>lett</b>: turridning, begynnelsen av treningen;</li>"
      "<li><b>moderat</b>: skolehester, dressur og sprangridning;</li>"
      "<li><b>hardt</b>: feltritt, polo, løpstrening;</li>"
      "<li><b>svært hardt</b>: løp og distanseritt.</li></ul>"
      "<p>Velg nivået som passer hestens uke, ikke den hardeste dagen. Du kan sette en egen arbeidsfaktor når "
      "standardnivåene ikke passer.</p>"))

page("3manual/3horses/3breedingintensity",
     ("Growth and raising intensity",
      "<p>A young horse's requirement depends on its age, its expected adult weight and how fast it grows. "
      "Lynvale follows the growth curve of the breed: normal growth reaches about 90 % of the adult weight at "
      "two years.</p><ul>"
      "<li><b>Normal growth</b> suits most young horses.</li>"
      "<li><b>Fast growth</b> gives more energy and protein; it does not suit breeds prone to joint "
      "problems.</li>"
      "<li>With your own daily gain, weigh the horse regularly and adjust the target for the next period.</li>"
      "</ul>"),
     ("Vekst og oppdrettsintensitet",
      "<p>Behovet til en unghest avhenger av alderen, forventet voksenvekt og hvor fort den vokser. Lynvale følger "
      "vekstkurven for rasen: normal vekst når omtrent 90 % av voksenvekten ved to års alder.</p><ul>"
      "<li><b>Normal vekst</b> passer for de fleste unghester.</li>"
      "<li><b>Rask vekst</b> gir mer energi og protein; det passer ikke for raser som er utsatt for "
      "leddproblemer.</li>"
      "<li>Med egen daglig tilvekst bør du veie hesten jevnlig og justere målet for neste periode.</li></ul>"))

page("3manual/3horses/3modelhorses",
     ("Model horses and model stables",
      "<p>A model stable holds example horses: a typical pony at maintenance, a horse in moderate work, a mare in "
      "late pregnancy. Use them to try out rations and show customers what a ration looks like, without "
      "touching the register of real horses.</p>"
      "<p>Horses of a model stable are not archived and are not mirrored as real horses.</p>"),
     ("Modellhester og modellstaller",
      "<p>En modellstall inneholder eksempelhester: en typisk ponni på vedlikehold, en hest i moderat arbeid, en "
      "hoppe sent i drektigheten. Bruk dem til å prøve ut rasjoner og vise kunder hvordan en rasjon ser ut, "
      "uten å røre registeret over ekte hester.</p>"
      "<p>Hestene i en modellstall arkiveres ikke og speiles ikke som ekte hester.</p>"))

page("3manual/3stable",
     ("The stable window",
      "<p>The stable window gathers what concerns the whole stable:</p><ul>"
      "<li><b>information</b>: name, owner, the stable feed list and the treatments that are due;</li>"
      "<li><b>horses</b>: the active horses, sorted by name or by category, and the archive;</li>"
      "<li><b>feeding</b>: the stable's feed requirement, the meal chart and the daily rations of all horses;</li>"
      "<li><b>meal hours</b> shared by the horses of the stable;</li>"
      "<li><b>horse groups</b> with activities, and the stable's <b>diary</b>.</li></ul>"),
     ("Stallvinduet",
      "<p>Stallvinduet samler det som gjelder hele stallen:</p><ul>"
      "<li><b>opplysninger</b>: navn, eier, stallfôrlisten og behandlingene som står for tur;</li>"
      "<li><b>hester</b>: de aktive hestene, sortert etter navn eller kategori, og arkivet;</li>"
      "<li><b>fôring</b>: stallens fôrbehov, måltidsplanen og dagsrasjonene for alle hestene;</li>"
      "<li><b>måltidstider</b> som hestene i stallen deler;</li>"
      "<li><b>hestegrupper</b> med aktiviteter, og stallens <b>dagbok</b>.</li></ul>"))

page("3manual/3treatments/3symbols",
     ("The symbols of the treatments",
      "<ul><li><span class=\"dot\" style=\"background:#c62828\"></span> <b>Red</b>: the planned date has passed "
      "and the treatment is not marked as done.</li>"
      "<li><span class=\"dot\" style=\"background:#e8b010\"></span> <b>Yellow</b>: planned within the next week."
      "</li>"
      "<li><span class=\"dot\" style=\"background:#3c8d2e\"></span> <b>Green</b>: planned later.</li>"
      "<li>&#10004; <b>Tick</b>: done.</li></ul>"
      "<p>The kinds of treatment have their own pictures: veterinary treatment, worming, vaccination, shoeing, "
      "reproduction and your own treatments.</p>"),
     ("Symbolene for behandlingene",
      "<ul><li><span class=\"dot\" style=\"background:#c62828\"></span> <b>Rød</b>: den planlagte datoen er "
      "passert, og behandlingen er ikke merket som utført.</li>"
      "<li><span class=\"dot\" style=\"background:#e8b010\"></span> <b>Gul</b>: planlagt i løpet av neste uke."
      "</li>"
      "<li><span class=\"dot\" style=\"background:#3c8d2e\"></span> <b>Grønn</b>: planlagt senere.</li>"
      "<li>&#10004; <b>Hake</b>: utført.</li></ul>"
      "<p>Behandlingstypene har egne bilder: veterinærbehandling, ormekur, vaksinasjon, skoing, reproduksjon og "
      "dine egne behandlinger.</p>"))

page("news/genericfeeds",
     ("Generic feeds",
      "<p>Generic feeds are typical feeds of a kind with values from the public feed tables of your country: "
      "hay and haylage of different cuts, straw, pasture, grain. They are not products of a company and cannot "
      "be changed, but they serve as templates for feeds of your own.</p>"),
     ("Generiske fôr",
      "<p>Generiske fôr er typiske fôr av et slag med verdier fra de offentlige fôrtabellene i landet ditt: høy "
      "og høyensilasje av ulik slåttetid, halm, beite og korn. De er ikke produkter fra et firma og kan ikke "
      "endres, men brukes som mal for dine egne fôr.</p>"))

page("news/myfeeds",
     ("My feeds",
      "<p><i>My feeds</i> holds the feeds you have made: analysed roughage, feed mixes saved as one feed, and "
      "commercial feeds whose values you changed. They are kept on the Lynvale server, so they follow you to "
      "another computer, and only you see them.</p>"),
     ("Mine fôr",
      "<p><i>Mine fôr</i> inneholder fôrene du selv har laget: analysert grovfôr, fôrblandinger lagret som ett "
      "fôr, og kommersielle fôr der du har endret verdiene. De lagres på Lynvale-serveren, slik at de følger deg "
      "til en annen datamaskin, og bare du ser dem.</p>"))


def document(language, title, body):
    site, _ = SITE[language]
    return ("<!DOCTYPE html>\n<html lang=\"%s\">\n<head>\n<meta charset=\"utf-8\">\n<title>%s – %s</title>\n"
            "<base href=\"@HELPBASE@\">\n<style>\n%s\n</style>\n</head>\n<body>\n"
            "<header><a href=\"./\">%s</a></header>\n<h1>%s</h1>\n%s\n</body>\n</html>\n"
            % (language, html.escape(title), html.escape(site), STYLE, html.escape(site),
               html.escape(title), body))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    for language in SITE:
        items = []
        for path in sorted(PAGES):
            title, body = PAGES[path][language]
            write(os.path.join(HERE, language, path + ".html"), document(language, title, body))
            items.append("<li><a href=\"%s\">%s</a></li>" % (path, html.escape(title)))
        _, all_pages = SITE[language]
        write(os.path.join(HERE, language, "index.html"),
              document(language, all_pages, "<ul>\n%s\n</ul>" % "\n".join(items)))


if __name__ == "__main__":
    main()
