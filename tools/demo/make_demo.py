#!/usr/bin/env python3
"""Writes tools/demo/UserData.xml: the demo yard of sample user 1001 (a Norwegian user).

Three stables with eight horses of every category (a foal, a pregnant mare, horses in
work, ponies at maintenance, a breeding stallion), their rations from the stand-in's feed
catalogue (server/data/feeds/feeds.xml) split into the stable's meals, treatments done and
planned, weighings and diaries. The file is in the form the program writes it (UTF-8 with
byte-order mark, CR LF), so the program reads it as its own.

Run from anywhere: python3 tools/demo/make_demo.py
"""

import base64
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The far date a planned, not yet done treatment carries as its done date.
NOT_DONE = "17/11/2039"
NO_DATE = "30/12/1899"


def b64(text):
    """Base64 in lines of 76 characters, as the program writes it."""
    plain = base64.b64encode(text.encode("utf-8")).decode("ascii")
    return "\r\n".join(plain[i:i + 76] for i in range(0, len(plain), 76))


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def multiline(text):
    return esc(text).replace("\n", "&#13;&#10;")


def hours(*clock):
    """Meal hours as the program stores them: seconds after midnight."""
    out = []
    for c in clock:
        h, m = c.split(":")
        out.append(str(int(h) * 3600 + int(m) * 60))
    return out


def element(indent, tag, value):
    return "%s<%s>%s</%s>" % (" " * indent, tag, value, tag)


def item_list(indent, tag, items):
    lines = [" " * indent + "<%s>" % tag]
    lines += [element(indent + 2, "Item", esc(i)) for i in items]
    lines.append(" " * indent + "</%s>" % tag)
    return lines


def feed_list(indent, name, feeds, stable_list=False):
    """feeds: (feed ID, kilo, price, meal kilos) of the ration or the stable's list."""
    i = " " * indent
    lines = [i + "<FeedList>", element(indent + 2, "Name", b64(name)), element(indent + 2, "Name0", esc(name)),
             element(indent + 2, "ServerID", "0"), element(indent + 2, "LastUpdated", "01/12/2026/09/00"),
             " " * (indent + 2), " " * (indent + 2) + "<FeedInfoList>"]
    for fid, kilo, price, meals in sorted(feeds, key=lambda f: f[0]):
        lines.append(" " * (indent + 4) + "<FeedInfo>")
        lines.append(element(indent + 6, "FeedID", str(fid)))
        lines.append(element(indent + 6, "Kilo", "%.5f" % (0 if stable_list else kilo)))
        lines.append(element(indent + 6, "Price", "%.5f" % price))
        lines += item_list(indent + 6, "Meals", [] if stable_list else meals)
        lines.append(" " * (indent + 4) + "</FeedInfo>")
    lines += [" " * (indent + 2) + "</FeedInfoList>", i + "</FeedList>"]
    return lines


# Feeds of the stand-in's catalogue and what the yards pay for them (kr per kg).
HAY_EARLY, HAY_MEDIUM, HAY_LATE = 5801, 5802, 5803
HAYLAGE_EARLY, HAYLAGE_MEDIUM = 5805, 5806
OATS, ALLROUND, FOAL_FEED, MINERAL, BEET_FIBRE, SALT = 3109, 3110, 3111, 3112, 3113, 3114
PRICES = {HAY_EARLY: 3.80, HAY_MEDIUM: 3.40, HAY_LATE: 2.90, HAYLAGE_EARLY: 2.60, HAYLAGE_MEDIUM: 2.40,
          OATS: 6.50, ALLROUND: 9.80, FOAL_FEED: 12.90, MINERAL: 38.00, BEET_FIBRE: 11.50, SALT: 14.00}


def ration(*entries):
    """entries: (feed ID, meal kilos...); the day's kilo is the sum of the meals."""
    return [(fid, round(sum(meals), 4), PRICES[fid], ["%.4f" % m if m < 0.5 and m > 0 else "%.2f" % m for m in meals])
            for fid, *meals in entries]


def treatment(indent, kind, name, planned, done, notes="", cost=0.0):
    return ([" " * indent + "<Treatment>", element(indent + 2, "TreatmentType", kind),
             element(indent + 2, "PlannedDate", planned), element(indent + 2, "DoneDate", done),
             element(indent + 2, "TreatmentName", esc(name)), element(indent + 2, "Notes", multiline(notes)),
             element(indent + 2, "Cost", "%.2f" % cost), " " * indent + "</Treatment>"])


# The extra energy of work as a share of maintenance for each intensity of a horse in
# training (the level the program's intensity labels set), and the active horse's mark.
WORK_FACTORS = {"Light": 0.25, "Moderate": 0.5, "Hard": 0.75, "Intense": 1.0}
ACTIVE_MARK = 0.101


def work_factor(a):
    if a["category"] == "Training":
        return WORK_FACTORS[a.get("work", "Light")]
    return ACTIVE_MARK if a.get("roams") else 0.0


def horse(h, meal_hours):
    i = 8
    lines = [" " * i + "<Horse>"]
    e = lambda tag, value: lines.append(element(i + 2, tag, value))
    e("FileVersion", "3.50")
    e("ServerID", "0")
    e("ServerExtID", "")
    e("Name", b64(h["name"]))
    e("Name0", esc(h["name"]))
    e("HorseOwner", b64(h["owner"]))
    e("CreatedDate", h["created"])
    e("IsArchived", "0")
    e("LastUpdated", "01/12/2026")
    e("IsGrazing", "false")
    e("HorseDiary", b64("\r\n".join(h["diary"])))
    e("HorseDescription", multiline(h["description"]))
    e("OwnersHorseInfo", multiline(h["owner_info"]))
    e("HorseCondition", multiline(h["condition"]))
    for tag in ("Shoeing", "VetTreatments", "Vaccinations", "Worming", "TrainingSessions"):
        e(tag, multiline(h.get(tag, "")))
    e("BreedID", str(h["breed"]))
    a = h["animal"]
    lines.append(" " * (i + 2) + "<AnimalData>")
    d = lambda tag, value: lines.append(element(i + 4, tag, value))
    d("BirthDate", a["born"])
    d("MatingDate", a.get("mating", NO_DATE))
    d("PartusDate", a.get("partus", NO_DATE))
    d("GestationLength", str(a.get("gestation", 0)))
    d("BreedStartDate", a.get("season_start", NO_DATE))
    d("BreedEndDate", a.get("season_end", NO_DATE))
    d("Sex", a["sex"])
    d("RegNo", a.get("regno", ""))
    d("FathersName", esc(a.get("father", "")))
    d("MothersName", esc(a.get("mother", "")))
    d("ImageFileName", "")
    d("ImageSource", "Breed")
    d("AnimalCategory", a["category"])
    d("WorkIntensity", a.get("work", "Light"))
    d("YoungHorseWorkIntensity", "No")
    d("YoungHorseWeightGain", "Normal")
    d("UserDefWeightGain", "%.3f" % a.get("gain", 0))
    d("ExpectedAdultWeight", str(a.get("adult", 0)))
    d("MatchWeight", "0")
    d("UserDefEnergyFactor", "%.3f" % a.get("energy", 0))
    d("UserDefWorkFactor", "%.4f" % work_factor(a))
    d("BodyConditionFactor", "1.000")
    d("HoursOnPasture", "0")
    d("PastureQuality", "1.0")
    d("FreeToRoam", "true" if a.get("roams") else "false")
    d("Girth", str(a.get("girth", 0)))
    lines.append(" " * (i + 2) + "</AnimalData>")
    lines.append(" " * (i + 2) + "<BodyWeights>")
    for date, kg in h["weights"]:
        lines.append(" " * (i + 6) + '<Weight Date="%s" Kg="%s" RegBW="1" />' % (date, kg))
    lines.append(" " * (i + 2) + "</BodyWeights>")
    lines.append(" " * (i + 2) + "<HorseUserInfo>")
    u = h.get("next", {})
    for tag in ("NextShoeing", "NextWorming", "NextVaccination", "FirstRacingDate"):
        lines.append(element(i + 4, tag, u.get(tag, NO_DATE)))
    for tag in ("Vaccinations", "Shoeing", "Worming", "TrainingSessions", "VetTreatments"):
        lines += item_list(i + 4, tag, [])
    lines.append(" " * (i + 2) + "</HorseUserInfo>")
    lines.append(" " * (i + 2) + "<TreatmentList>")
    lines.append(element(i + 4, "Name", esc(h["name"])))
    lines.append(element(i + 4, "OKToStartDate", h["created"]))  # no quarantine
    for t in h["treatments"]:
        lines += treatment(i + 4, *t)
    lines.append(" " * (i + 2) + "</TreatmentList>")
    lines += item_list(i + 2, "MealHours", meal_hours)
    lines += feed_list(i + 2, h["name"], h["ration"])
    lines.append(" " * i + "</Horse>")
    return lines


def stable(s):
    i = 4
    meal_hours = hours(*s["meals"])
    lines = [" " * i + "<Stable>", element(i + 2, "FileVersion", "3.50"), element(i + 2, "StableName", b64(s["name"])),
             element(i + 2, "StableName0", esc(s["name"])), element(i + 2, "StableOwner", b64(s["owner"])),
             element(i + 2, "FavouriteBreed", b64(s["breed"])), element(i + 2, "ModelStable", "0"),
             element(i + 2, "StableType", "0"), element(i + 2, "StableDiary", b64("\r\n".join(s["diary"])))]
    lines += item_list(i + 2, "MealHours", meal_hours)
    lines.append(" " * (i + 2) + "<HorseCollection>")
    used = []
    for h in s["horses"]:
        lines += horse(h, meal_hours)
        used += [fid for fid, *_ in h["ration"] if fid not in used]
    lines.append(" " * (i + 2) + "</HorseCollection>")
    lines += [" " * (i + 2) + "<HorseGroups>", " " * (i + 2) + "</HorseGroups>"]
    lines += feed_list(i + 2, "Fôrliste_" + s["name"], [(fid, 0, PRICES[fid], []) for fid in sorted(used)], True)
    lines.append(" " * i + "</Stable>")
    return lines


HAUGEN = {
    "name": "Haugen gård", "owner": "Ingrid Haugen", "breed": "Norwegian Fjord",
    "meals": ("07:00", "12:00", "18:00"),
    "diary": ["01.12.2026: Nytt høy fra Moen inn på låven, 140 småballer av middels slått høy.",
              "15.11.2026: Vannkarene i luftegården byttet til frostfrie kar."],
    "horses": [
        {"name": "Blakken", "owner": "Ingrid Haugen", "created": "12/03/2019", "breed": 12,
         "description": "Brun dølavallak med liten stjerne. Rolig og arbeidsvillig.",
         "owner_info": "Kjøres i skogen to til tre ganger i uka og rides på tur i helgene.",
         "condition": "God, litt tykk i halsen om høsten.\nHoldpoeng 5 av 9 (november 2026).",
         "Shoeing": "Sko på alle fire, hovslager Moen hver sjette uke.",
         "TrainingSessions": "Kjøring i skogen, 60 minutter i skritt og trav.",
         "animal": {"born": "14/05/2012", "sex": "Castrate", "regno": "578001020120314", "category": "Training",
                    "work": "Light", "father": "Brage", "mother": "Dølarosa", "girth": 196},
         "weights": [("01/09/2026", 574), ("02/11/2026", 566), ("01/12/2026", 568)],
         "next": {"NextShoeing": "13/01/2027", "NextVaccination": "08/03/2027"},
         "treatments": [
             ("vacc", "Hesteinfluensa", "05/03/2026", "05/03/2026", "Årlig påfyll, Vetpraksis Fjellvegen.", 650.0),
             ("worm", "Eggtelling i gjødsel", "15/09/2026", "15/09/2026", "Under grensen, ingen behandling.", 350.0),
             ("shoe", "Full skoing", "02/12/2026", "02/12/2026", "Vintersko med brodder.", 1450.0),
             ("shoe", "Full skoing", "13/01/2027", NOT_DONE, "", 0.0),
             ("vacc", "Hesteinfluensa", "08/03/2027", NOT_DONE, "", 0.0)],
         "diary": ["02.12.2026: Skodd på alle fire med vintersko og brodder.",
                   "28.11.2026: Kjørte tømmer i en time, fin form og god lyst.",
                   "02.11.2026: Veid på vekta hos Lia rideskole: 566 kg."],
         "ration": ration((HAY_MEDIUM, 3.0, 3.0, 4.0), (OATS, 0.25, 0, 0.25), (MINERAL, 0.1, 0, 0))},
        {"name": "Freya", "owner": "Ingrid Haugen", "created": "20/06/2020", "breed": 3,
         "description": "Brunblakk fjordhoppe med mørk stripe i manen.",
         "owner_info": "Drektig med Fjord-Tor, venter føll i april 2027. Bare skrittur og luftegård.",
         "condition": "Normalt hold, god appetitt.",
         "Shoeing": "Barfot, beskjæres hver åttende uke.",
         "Vaccinations": "EHV-1 i femte, sjuende og niende drektighetsmåned.",
         "animal": {"born": "03/06/2017", "sex": "Female", "regno": "578003020170603", "category": "Pregnant",
                    "mating": "18/05/2026", "gestation": 335, "father": "Fjord-Odin", "mother": "Veslemøy",
                    "girth": 182},
         "weights": [("01/09/2026", 458), ("02/11/2026", 466), ("01/12/2026", 472)],
         "next": {"NextVaccination": "18/01/2027"},
         "treatments": [
             ("repro", "Drektighetsundersøkelse", "30/06/2026", "30/06/2026", "Drektig, ett foster.", 900.0),
             ("vacc", "EHV-1/4", "20/10/2026", "20/10/2026", "Femte måned.", 480.0),
             ("vacc", "EHV-1/4", "18/12/2026", NOT_DONE, "Sjuende måned.", 0.0),
             ("vacc", "EHV-1/4", "18/02/2027", NOT_DONE, "Niende måned.", 0.0),
             ("shoe", "Beskjæring", "10/12/2026", "10/12/2026", "", 450.0)],
         "diary": ["30.06.2026: Ultralyd hos veterinæren: drektig.",
                   "20.10.2026: Første EHV-vaksine i drektigheten.",
                   "01.12.2026: Veid 472 kg, øker kraftfôret litt fra januar."],
         "ration": ration((HAY_LATE, 2.5, 3.0, 3.0), (ALLROUND, 0.25, 0, 0), (MINERAL, 0.12, 0, 0))},
        {"name": "Flekka", "owner": "Ingrid Haugen", "created": "29/04/2026", "breed": 3,
         "description": "Brunblakk fjordhoppeføll, avvent i oktober.",
         "owner_info": "Freyas føll fra i vår. Går sammen med Tinka i luftegården om dagen.",
         "condition": "Godt hold, vokser jevnt.",
         "Shoeing": "Beskjæres hver sjette uke.",
         "animal": {"born": "28/04/2026", "sex": "Female", "category": "Young", "father": "Fjord-Tor",
                    "mother": "Freya", "adult": 430, "gain": 0.45},
         "weights": [("01/09/2026", 168), ("02/11/2026", 197), ("01/12/2026", 209)],
         "next": {"NextWorming": "15/01/2027"},
         "treatments": [
             ("worm", "Fenbendazol", "15/10/2026", "15/10/2026", "Ved avvenning.", 190.0),
             ("worm", "Eggtelling i gjødsel", "15/01/2027", NOT_DONE, "", 0.0),
             ("vacc", "Stivkrampe", "05/11/2026", "05/11/2026", "Første grunnvaksine.", 420.0),
             ("vacc", "Stivkrampe", "10/12/2026", "10/12/2026", "Andre grunnvaksine.", 420.0)],
         "diary": ["28.04.2026: Født om natten, sto og diet etter en halv time.",
                   "10.10.2026: Avvent fra Freya, rolig første natt.",
                   "01.12.2026: Veid 209 kg."],
         "ration": ration((HAY_EARLY, 1.5, 1.0, 1.5), (FOAL_FEED, 0.9, 0, 0.9), (MINERAL, 0.05, 0, 0))},
    ],
}

LIA = {
    "name": "Lia rideskole", "owner": "Lia rideskole", "breed": "Shetland Pony",
    "meals": ("06:30", "11:30", "16:30", "21:00"),
    "diary": ["04.12.2026: Juleshow for elevene 19. desember, ekstra trening uke 50.",
              "20.11.2026: Ny høyleveranse fra Moen: sent slått høy til ponniene."],
    "horses": [
        {"name": "Storm", "owner": "Lia rideskole", "created": "15/08/2021", "breed": 21,
         "description": "Mørk brun vallak, 168 cm. Skolehest for viderekomne elever.",
         "owner_info": "Går fem rideskoletimer i uka, dressur og litt sprang.",
         "condition": "Godt muskulert. Holdpoeng 5 av 9.",
         "Shoeing": "Sko foran, barfot bak.",
         "TrainingSessions": "Fem timer i uka, dressur og sprang.",
         "animal": {"born": "01/04/2014", "sex": "Castrate", "regno": "752004020140401", "category": "Training",
                    "work": "Moderate", "father": "Stormkappe", "mother": "Lady Blue", "girth": 199},
         "weights": [("04/10/2026", 592), ("05/11/2026", 588), ("03/12/2026", 586)],
         "next": {"NextShoeing": "28/12/2026", "NextWorming": "01/03/2027"},
         "treatments": [
             ("vet", "Tannkontroll", "12/09/2026", "12/09/2026", "Raspet skarpe kanter i overkjeven.", 1200.0),
             ("shoe", "Skoing foran", "16/11/2026", "16/11/2026", "", 950.0),
             ("shoe", "Skoing foran", "28/12/2026", NOT_DONE, "", 0.0),
             ("worm", "Eggtelling i gjødsel", "01/03/2027", NOT_DONE, "", 0.0)],
         "diary": ["12.09.2026: Tannraspet, tygger nå jevnt på begge sider.",
                   "03.12.2026: Veid 586 kg, holder vekten godt."],
         "ration": ration((HAYLAGE_EARLY, 3.0, 3.0, 3.0, 4.0), (HAY_MEDIUM, 0, 1.0, 0, 1.0),
                          (ALLROUND, 0.3, 0.2, 0.3, 0.2), (BEET_FIBRE, 0.25, 0, 0.25, 0), (MINERAL, 0.1, 0, 0, 0))},
        {"name": "Tinka", "owner": "Lia rideskole", "created": "15/08/2021", "breed": 41,
         "description": "Svart shetlandsponnihoppe, 98 cm. Leieponni for de minste elevene.",
         "owner_info": "Hadde forfangenhet våren 2024: lite sukker i fôret, slankebeite om sommeren.",
         "condition": "Litt for godt hold, holdpoeng 6 av 9. Skal ned i vekt.",
         "Shoeing": "Barfot, beskjæres hver sjette uke.",
         "animal": {"born": "12/05/2008", "sex": "Female", "regno": "826001020080512", "category": "Maintenance",
                    "roams": True, "energy": -0.10, "girth": 128},
         "weights": [("04/10/2026", 192), ("05/11/2026", 189), ("03/12/2026", 187)],
         "next": {"NextShoeing": "20/12/2026"},
         "treatments": [
             ("shoe", "Beskjæring", "08/11/2026", "08/11/2026", "", 400.0),
             ("shoe", "Beskjæring", "20/12/2026", NOT_DONE, "", 0.0),
             ("vet", "Halthetsundersøkelse", "22/04/2026", "22/04/2026",
              "Kontroll etter forfangenheten, ingen ømhet.", 1100.0)],
         "diary": ["22.04.2026: Veterinærkontroll av hovene, alt fint.",
                   "03.12.2026: Veid 187 kg, har gått ned 5 kg siden oktober."],
         "ration": ration((HAY_LATE, 1.0, 1.0, 1.0, 1.2), (MINERAL, 0.04, 0, 0, 0))},
        {"name": "Svarten", "owner": "Lia rideskole", "created": "01/03/2023", "breed": 22,
         "description": "Svart islandshestvallak med fem gangarter.",
         "owner_info": "Brukes til turridning og tölt-kurs.",
         "condition": "Normalt hold, tykk vinterpels.",
         "Shoeing": "Sko på alle fire.",
         "animal": {"born": "22/06/2015", "sex": "Castrate", "regno": "352002020150622", "category": "Training",
                    "work": "Light", "girth": 168},
         "weights": [("04/10/2026", 362), ("03/12/2026", 358)],
         "next": {"NextShoeing": "05/01/2027"},
         "treatments": [
             ("shoe", "Full skoing", "24/11/2026", "24/11/2026", "", 1350.0),
             ("shoe", "Full skoing", "05/01/2027", NOT_DONE, "", 0.0)],
         "diary": ["24.11.2026: Nye sko med brodder til vinteren."],
         "ration": ration((HAY_LATE, 2.0, 1.5, 2.0, 2.0), (ALLROUND, 0.25, 0, 0.25, 0), (MINERAL, 0.06, 0, 0, 0))},
    ],
}

OEIEN = {
    "name": "Nordre Øien travstall", "owner": "Kari Nordre", "breed": "Coldblooded Trotter",
    "meals": ("06:00", "12:00", "17:00", "21:30"),
    "diary": ["10.12.2026: Kvikk Tora startet på Momarken, nummer tre.",
              "01.12.2026: Ny saltstein i alle bokser."],
    "horses": [
        {"name": "Kvikk Tora", "owner": "Kari Nordre", "created": "10/01/2023", "breed": 14,
         "description": "Rød kaldblodshoppe med bred bles.",
         "owner_info": "Trenes for løp, starter omtrent én gang i måneden.",
         "condition": "Veltrent og slank. Holdpoeng 4,5 av 9.",
         "Shoeing": "Sko på alle fire, lette løpssko.",
         "TrainingSessions": "Intervaller på rundbanen tirsdag og fredag, langkjøring søndag.",
         "animal": {"born": "18/05/2020", "sex": "Female", "regno": "578001420200518", "category": "Training",
                    "work": "Hard", "father": "Rapp Tor", "mother": "Kvikkasol", "girth": 188},
         "weights": [("01/10/2026", 512), ("01/11/2026", 508), ("07/12/2026", 505)],
         "next": {"NextShoeing": "04/01/2027", "NextVaccination": "30/03/2027"},
         "treatments": [
             ("vacc", "Hesteinfluensa", "30/09/2026", "30/09/2026", "Påfyll før vintersesongen.", 650.0),
             ("vet", "Tannkontroll", "15/10/2026", "15/10/2026", "", 1150.0),
             ("shoe", "Full skoing", "04/12/2026", "04/12/2026", "", 1600.0),
             ("shoe", "Full skoing", "04/01/2027", NOT_DONE, "", 0.0)],
         "diary": ["10.12.2026: Tredjeplass på Momarken, 1.24,3 over 2100 meter.",
                   "07.12.2026: Veid 505 kg etter løpsuka."],
         "ration": ration((HAYLAGE_EARLY, 3.0, 3.0, 3.0, 3.0), (OATS, 0.75, 0.25, 0.75, 0.25),
                          (ALLROUND, 0.5, 0.5, 0.5, 0), (MINERAL, 0.1, 0, 0, 0), (SALT, 0.05, 0, 0, 0))},
        {"name": "Rapp Tor", "owner": "Kari Nordre", "created": "10/01/2023", "breed": 14,
         "description": "Svart kaldblodshingst, godkjent avlshingst.",
         "owner_info": "Står for avl fra midten av april til midten av juli. Kjøres lett resten av året.",
         "condition": "Godt hold, rolig om vinteren.",
         "Shoeing": "Sko foran.",
         "animal": {"born": "09/04/2015", "sex": "Male", "regno": "578001420150409", "category": "Stallion",
                    "season_start": "15/04/2026", "season_end": "15/07/2026", "father": "Tor Odin",
                    "mother": "Rapp Frøya", "girth": 200},
         "weights": [("01/08/2026", 548), ("01/11/2026", 561), ("07/12/2026", 563)],
         "next": {"NextShoeing": "11/01/2027"},
         "treatments": [
             ("vet", "Helseattest", "01/04/2026", "01/04/2026", "Attest til avlssesongen.", 850.0),
             ("shoe", "Skoing foran", "30/11/2026", "30/11/2026", "", 900.0),
             ("shoe", "Skoing foran", "11/01/2027", NOT_DONE, "", 0.0)],
         "diary": ["15.07.2026: Avlssesongen over, 14 hopper bedekket.",
                   "07.12.2026: Veid 563 kg, har tatt seg inn etter sesongen."],
         "ration": ration((HAY_MEDIUM, 3.0, 2.5, 2.0, 2.5), (OATS, 0.25, 0, 0.25, 0), (MINERAL, 0.1, 0, 0, 0))},
    ],
}


def main():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "  <StableCollection>"]
    for s in (HAUGEN, LIA, OEIEN):
        lines += stable(s)
    lines.append("</StableCollection>")
    with open(os.path.join(HERE, "UserData.xml"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8"))


if __name__ == "__main__":
    main()
