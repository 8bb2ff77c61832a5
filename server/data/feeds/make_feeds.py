#!/usr/bin/env python3
"""Writes feeds.xml, the stand-in server's feed catalogue, from the tables below.

Values are per kg dry matter. Energy is written as digestible energy in MJ for the
origin countries whose default is "DE MJ"; for the others it is converted with the
rough factors noted at ExpressEnergy (the program converts from the origin country's
system). Run from this folder: python3 make_feeds.py
"""

from xml.sax.saxutils import escape

COUNTRIES = [1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420]

def generic_brand(country):
    return 1000 + country

# Nutrient order of the feed element (the "AllNutrients" schema order).
ORDER = ["Energy", "Protein", "Lysine", "MetCys", "Threonine", "Calcium", "Phosphorus",
         "Magnesium", "Sodium", "Potassium", "Chlor", "Sulphur", "Iron", "Copper", "Zinc",
         "Manganese", "Selenium", "Cobalt", "Iodine", "Vitamin_A", "Vitamin_D", "Vitamin_E",
         "Vitamin_B1", "Vitamin_B2", "Vitamin_B6", "Vitamin_B12", "Niacin", "Folic_acid",
         "Biotin", "Vitamin_C", "Starch", "Fat", "Fibre", "Sugar", "Ash"]

# Per kg DM: DE MJ, crude protein g, then the rest in the units of the nutrient catalogue.
def forage(de, cp, ca, p, mg, na, k, fibre, sugar, ash, fat=25, starch=10, cu=7, zn=28,
           mn=70, fe=180, se=0.05, s=2.0, cl=5.0, vite=40):
    return {"Energy": de, "Protein": cp, "Lysine": round(cp * 0.045, 1),
            "MetCys": round(cp * 0.03, 1), "Threonine": round(cp * 0.04, 1), "Calcium": ca,
            "Phosphorus": p, "Magnesium": mg, "Sodium": na, "Potassium": k, "Chlor": cl,
            "Sulphur": s, "Iron": fe, "Copper": cu, "Zinc": zn, "Manganese": mn,
            "Selenium": se, "Cobalt": 0.15, "Iodine": 0.2, "Vitamin_E": vite,
            "Starch": starch, "Fat": fat, "Fibre": fibre, "Sugar": sugar, "Ash": ash}

def conc(de, cp, lys, metcys, thr, ca, p, mg, na, k, starch, fat, fibre, sugar, ash,
         cu=5, zn=35, mn=30, fe=60, se=0.1, cl=1.0, s=1.8, vite=15, b1=5.0):
    return {"Energy": de, "Protein": cp, "Lysine": lys, "MetCys": metcys, "Threonine": thr,
            "Calcium": ca, "Phosphorus": p, "Magnesium": mg, "Sodium": na, "Potassium": k,
            "Chlor": cl, "Sulphur": s, "Iron": fe, "Copper": cu, "Zinc": zn, "Manganese": mn,
            "Selenium": se, "Cobalt": 0.1, "Iodine": 0.1, "Vitamin_E": vite, "Vitamin_B1": b1,
            "Starch": starch, "Fat": fat, "Fibre": fibre, "Sugar": sugar, "Ash": ash}

# Template feeds (name suffix, template, type, dry matter %, analysis).
TEMPLATES = [
    ("Hay, early cut", "TemplateFeed_HayEarlyCut", "Hay", 86,
     forage(10.0, 140, 5.0, 3.0, 1.8, 0.6, 22, 270, 110, 80)),
    ("Hay, medium cut", "TemplateFeed_HayMediumCut", "Hay", 86,
     forage(8.7, 105, 4.2, 2.5, 1.6, 0.5, 19, 310, 90, 70)),
    ("Hay, late cut", "TemplateFeed_HayLateCut", "Hay", 87,
     forage(7.5, 75, 3.5, 2.0, 1.3, 0.4, 16, 350, 70, 62)),
    ("Straw", "TemplateFeed_Straw", "Hay", 88,
     forage(6.0, 35, 3.0, 0.9, 0.9, 0.5, 12, 420, 15, 60, fat=15, starch=5, vite=10)),
    ("Haylage, early cut", "TemplateFeed_HaylageEarlyCut", "Haylage", 55,
     forage(10.5, 145, 5.2, 3.1, 1.8, 0.7, 25, 265, 90, 82)),
    ("Haylage, medium cut", "TemplateFeed_HaylageMediumCut", "Haylage", 60,
     forage(9.3, 115, 4.5, 2.7, 1.6, 0.6, 22, 300, 80, 75)),
    ("Haylage, late cut", "TemplateFeed_HaylageLateCut", "Haylage", 65,
     forage(8.0, 85, 3.8, 2.2, 1.4, 0.5, 18, 340, 65, 66)),
    ("Pasture, spring", "TemplateFeed_PastureSpring", "Pasture", 20,
     forage(11.5, 200, 5.5, 3.8, 2.0, 1.0, 30, 220, 130, 95, fat=40, vite=150)),
    ("Clover grass hay, early cut", "TemplateFeed_HayCloverEarlyCut", "Hay", 86,
     forage(10.0, 165, 10.0, 3.0, 2.2, 0.6, 23, 280, 90, 85)),
    ("Clover grass hay, medium cut", "TemplateFeed_HayCloverMediumCut", "Hay", 86,
     forage(9.0, 140, 9.0, 2.6, 2.0, 0.5, 20, 310, 75, 78)),
    ("Lucerne hay", "TemplateFeed_AlfAlfa", "Hay", 88,
     forage(9.6, 180, 14.0, 2.6, 3.0, 0.8, 24, 300, 50, 95, fat=20, cu=9, zn=25, mn=35)),
    ("Pasture, summer", "TemplateFeed_PastureSummer", "Pasture", 23,
     forage(10.0, 160, 5.0, 3.4, 1.9, 0.9, 28, 250, 110, 90, fat=35, vite=120)),
    ("Pasture, winter", "TemplateFeed_PastureWinter", "Pasture", 30,
     forage(8.0, 100, 4.0, 2.5, 1.5, 0.6, 20, 300, 60, 80, fat=25, vite=60)),
]

TEMPLATE_CODES = {name: 100 + i for i, name in enumerate(
    ["TemplateFeed_HayEarlyCut", "TemplateFeed_HayMediumCut", "TemplateFeed_HayLateCut",
     "TemplateFeed_Straw", "TemplateFeed_HaylageEarlyCut", "TemplateFeed_HaylageMediumCut",
     "TemplateFeed_HaylageLateCut", "TemplateFeed_PastureSpring",
     "TemplateFeed_HayCloverEarlyCut", "TemplateFeed_HayCloverMediumCut",
     "TemplateFeed_AlfAlfa", "TemplateFeed_PastureSummer", "TemplateFeed_PastureWinter"])}

# The template names in the language of the country where we know it (Norwegian); other
# countries keep the English names.
LOCAL_TEMPLATE_NAMES = {
    47: {
        "Hay, early cut": "Høy, tidlig slått",
        "Hay, medium cut": "Høy, middels slått",
        "Hay, late cut": "Høy, sent slått",
        "Straw": "Halm",
        "Haylage, early cut": "Høyensilasje, tidlig slått",
        "Haylage, medium cut": "Høyensilasje, middels slått",
        "Haylage, late cut": "Høyensilasje, sent slått",
        "Pasture, spring": "Beite, vår",
        "Clover grass hay, early cut": "Kløvergresshøy, tidlig slått",
        "Clover grass hay, medium cut": "Kløvergresshøy, middels slått",
        "Lucerne hay": "Lusernehøy",
        "Pasture, summer": "Beite, sommer",
        "Pasture, winter": "Beite, vinter",
    },
}

# Brands of the sample commercial concentrates (brands/brandlist.xml).
BRANDS = {20: "Brambleford Feeds", 40: "Tindervale Mills", 22: "Larkspur & Lime Nutrition"}

# Public-table feeds of country 44 (name, type, dry matter %, analysis, source, brand).
G44 = generic_brand(44)
TABLE_FEEDS = [
    ("Meadow hay", "Hay", 86, forage(8.5, 95, 4.0, 2.3, 1.5, 0.5, 18, 320, 85, 70)),
    ("Timothy hay", "Hay", 87, forage(8.3, 85, 3.5, 2.2, 1.4, 0.3, 20, 330, 95, 60)),
    ("Ryegrass hay", "Hay", 86, forage(9.0, 110, 4.5, 2.8, 1.7, 1.2, 22, 300, 130, 80)),
    ("Grass haylage, 70 % DM", "Haylage", 70, forage(8.8, 100, 4.3, 2.6, 1.6, 0.6, 20, 315, 80, 72)),
    ("Grass silage, 35 % DM", "Haylage", 35, forage(10.0, 140, 5.5, 3.2, 1.8, 1.5, 28, 270, 40, 95)),
    ("Permanent pasture", "Pasture", 22, forage(10.5, 170, 5.2, 3.5, 1.9, 1.2, 28, 240, 120, 92)),
    ("Barley straw", "Hay", 88, forage(6.2, 40, 3.5, 1.0, 0.9, 1.0, 14, 410, 20, 62, fat=15, vite=10)),
    ("Oat straw", "Hay", 88, forage(6.5, 35, 3.0, 0.9, 1.0, 2.0, 16, 400, 25, 65, fat=18, vite=10)),
    ("Wheat straw", "Hay", 88, forage(5.8, 35, 2.8, 0.8, 0.9, 0.3, 12, 420, 10, 70, fat=12, vite=8)),
    ("Lucerne chaff", "Hay", 90, forage(9.4, 170, 15.0, 2.7, 2.8, 0.9, 23, 290, 55, 100, fat=22)),
    ("Oats", "Grain", 87, conc(13.0, 115, 4.5, 4.5, 3.7, 1.0, 3.8, 1.3, 0.3, 5.0, 420, 50, 115, 15, 32)),
    ("Barley", "Grain", 87, conc(14.5, 120, 4.2, 4.5, 4.0, 0.8, 4.0, 1.3, 0.2, 5.5, 580, 22, 55, 25, 27)),
    ("Maize", "Grain", 87, conc(16.0, 90, 2.6, 4.0, 3.3, 0.4, 3.0, 1.2, 0.2, 3.8, 700, 42, 25, 20, 15)),
    ("Flaked maize", "Grain", 89, conc(16.5, 88, 2.5, 3.8, 3.2, 0.4, 2.9, 1.1, 0.2, 3.6, 720, 40, 20, 15, 14)),
    ("Wheat bran", "Concentrate", 88, conc(11.0, 170, 6.5, 5.8, 5.3, 1.5, 11.5, 4.5, 0.1, 13.0, 200, 45, 110, 60, 60, mn=120, zn=90)),
    ("Sugar beet pulp, unmolassed", "Concentrate", 90, conc(12.0, 95, 5.5, 2.5, 3.8, 9.5, 1.0, 2.3, 2.5, 8.0, 5, 8, 200, 70, 70)),
    ("Sugar beet pulp, molassed", "Concentrate", 89, conc(12.3, 100, 5.4, 2.4, 3.6, 8.0, 0.9, 2.2, 4.0, 15.0, 5, 6, 150, 200, 80)),
    ("Soybean meal, 48 % CP", "Concentrate", 88, conc(15.5, 520, 32.0, 15.0, 20.0, 3.5, 7.0, 3.0, 0.1, 23.0, 60, 20, 40, 90, 70)),
    ("Linseed, whole", "Concentrate", 91, conc(19.0, 240, 9.0, 9.0, 9.0, 2.7, 5.7, 4.0, 0.8, 9.0, 20, 370, 70, 20, 40, vite=20)),
    ("Linseed meal", "Concentrate", 89, conc(13.5, 360, 13.0, 12.0, 13.0, 4.2, 9.0, 5.5, 1.0, 13.0, 40, 30, 100, 50, 65)),
    ("Rapeseed meal", "Concentrate", 89, conc(12.5, 380, 21.0, 17.0, 16.0, 7.5, 12.0, 5.0, 0.5, 14.0, 50, 30, 130, 80, 75)),
    ("Alfalfa pellets", "Concentrate", 90, conc(9.8, 175, 8.5, 4.5, 7.0, 15.0, 2.8, 3.0, 1.0, 24.0, 30, 25, 280, 50, 100)),
    ("Soya hulls", "Concentrate", 90, conc(11.5, 120, 7.5, 3.5, 4.5, 5.5, 1.5, 2.2, 0.2, 13.0, 20, 20, 380, 15, 50)),
    ("Rice bran, stabilised", "Concentrate", 91, conc(15.5, 150, 6.8, 5.6, 5.3, 0.8, 18.0, 10.0, 0.2, 16.0, 250, 180, 90, 30, 90)),
    ("Sunflower oil", "Concentrate", 100, {"Energy": 35.0, "Fat": 999, "Vitamin_E": 600}),
    ("Linseed oil", "Concentrate", 100, {"Energy": 35.0, "Fat": 999, "Vitamin_E": 170}),
    ("Salt, sodium chloride", "Vitamin/Mineral", 99, {"Sodium": 393, "Chlor": 607, "Ash": 990}),
    ("Limestone flour", "Vitamin/Mineral", 99, {"Calcium": 380, "Magnesium": 4.0, "Ash": 960}),
    ("Monocalcium phosphate", "Vitamin/Mineral", 98, {"Calcium": 160, "Phosphorus": 225, "Ash": 880}),
]

# Commercial feeds of the sample brands (name, brand, type, dry matter, analysis). Their
# names follow the feed editor's name rule: the brand's name, one blank, the feed's own name.
def mineral(ca, p, mg, na, cu, zn, mn, se, i, vita, vitd, vite, b1, biotin):
    return {"Calcium": ca, "Phosphorus": p, "Magnesium": mg, "Sodium": na, "Copper": cu,
            "Zinc": zn, "Manganese": mn, "Selenium": se, "Iodine": i, "Iron": 500,
            "Cobalt": 2.0, "Vitamin_A": vita, "Vitamin_D": vitd, "Vitamin_E": vite,
            "Vitamin_B1": b1, "Biotin": biotin, "Ash": 700}

BRAND_FEEDS = [
    ("Brambleford Feeds Cool Mix", 20, "Concentrate", 88,
     conc(12.0, 120, 6.0, 4.5, 4.5, 9.0, 6.0, 3.0, 3.0, 12.0, 150, 45, 150, 50, 80, cu=40, zn=120, mn=90, se=0.4, vite=250, b1=10)),
    ("Brambleford Feeds Performance Cubes", 20, "Concentrate", 88,
     conc(13.5, 135, 7.0, 5.0, 5.0, 9.5, 6.5, 3.0, 3.0, 11.0, 280, 60, 110, 60, 80, cu=45, zn=130, mn=100, se=0.45, vite=300, b1=15)),
    ("Brambleford Feeds Balancer", 20, "Vitamin/Mineral", 90,
     mineral(40, 15, 10, 10, 200, 600, 450, 1.5, 1.5, 60000, 8000, 1500, 40, 10)),
    ("Tindervale Mills Conditioning Mix", 40, "Concentrate", 88,
     conc(13.8, 140, 7.5, 5.0, 5.2, 8.5, 6.0, 3.0, 3.0, 11.0, 300, 75, 100, 55, 75, cu=40, zn=120, mn=90, se=0.4, vite=250, b1=12)),
    ("Tindervale Mills Senior Mash", 40, "Concentrate", 89,
     conc(12.5, 140, 8.0, 5.0, 5.0, 10.0, 6.0, 3.5, 3.0, 13.0, 120, 70, 170, 45, 85, cu=45, zn=140, mn=100, se=0.45, vite=400, b1=15)),
    ("Tindervale Mills Hoof Supplement", 40, "Vitamin/Mineral", 92,
     mineral(20, 10, 8, 5, 150, 1000, 400, 1.0, 1.0, 20000, 2000, 1000, 30, 200)),
    ("Larkspur & Lime Nutrition Fibre Nuts", 22, "Concentrate", 89,
     conc(10.5, 110, 5.0, 3.5, 3.8, 9.0, 4.5, 2.5, 2.5, 14.0, 60, 35, 250, 40, 85, cu=35, zn=110, mn=80, se=0.35, vite=150, b1=8)),
    ("Larkspur & Lime Nutrition Electrolyte Powder", 22, "Digestive", 97,
     {"Sodium": 250, "Potassium": 150, "Chlor": 420, "Magnesium": 10, "Calcium": 10, "Sugar": 100, "Ash": 880}),
]

# Commercial feeds of the Norwegian sample brands (12 Kvistholt Fôr, 24 Østvang Hestefôr),
# origin 47; invented declarations.
NORWEGIAN_FEEDS = [
    ("Kvistholt Fôr Havre", 12, "Grain", 87,
     conc(13.0, 110, 4.4, 4.4, 3.6, 1.0, 3.6, 1.3, 0.3, 4.8, 430, 52, 110, 15, 30)),
    ("Kvistholt Fôr Allround", 12, "Concentrate", 88,
     conc(12.5, 125, 6.0, 4.5, 4.6, 9.0, 6.0, 3.0, 3.5, 12.0, 180, 45, 140, 55, 80, cu=40, zn=120, mn=90, se=0.4, vite=250, b1=10)),
    ("Kvistholt Fôr Føll og Unghest", 12, "Concentrate", 88,
     conc(12.8, 170, 9.5, 6.0, 6.5, 14.0, 8.0, 3.5, 3.0, 12.0, 160, 50, 120, 50, 90, cu=50, zn=150, mn=100, se=0.5, vite=300, b1=12)),
    ("Kvistholt Fôr Mineral Pluss", 12, "Vitamin/Mineral", 92,
     mineral(90, 40, 30, 40, 500, 1800, 1200, 6.0, 5.0, 200000, 25000, 6000, 150, 50)),
    ("Østvang Hestefôr Betfiber", 24, "Concentrate", 90,
     conc(12.0, 95, 5.5, 2.5, 3.8, 9.5, 1.0, 2.3, 2.5, 8.0, 5, 8, 200, 70, 70)),
    ("Østvang Hestefôr Saltstein", 24, "Vitamin/Mineral", 99,
     {"Sodium": 380, "Chlor": 590, "Magnesium": 5, "Ash": 985}),
]

def country_system(country):
    if country == 1:
        return "DE MCAL"
    if country in (31, 33, 45, 47):
        return "NE FU"
    if country in (46, 358, 49):
        return "ME MJ"
    return "DE MJ"

def express(values, country, forage_feed):
    """Energy and protein in the origin country's system (rough factors, see README)."""
    out = dict(values)
    system = country_system(country)
    de = values.get("Energy")
    if de is not None:
        if system == "DE MCAL":
            out["Energy"] = round(de / 4.184, 2)
        elif system == "ME MJ":
            out["Energy"] = round(de * (0.85 if forage_feed else 0.90), 2)
        elif system == "NE FU":
            out["Energy"] = round(de / 12.5 * (0.85 if forage_feed else 0.92), 3)
    if country in (31, 33, 45, 47, 46, 358, 49) and "Protein" in values:
        out["Protein"] = round(values["Protein"] * (0.65 if forage_feed else 0.78), 1)
    return out

def fmt(v):
    return ("%.3f" % v)

def feed_xml(fid, name, brand, template, source, origin, ftype, dm, values, updated, text, url=""):
    lines = ["  <Feed>",
             "    <FeedName>%s</FeedName>" % escape(name),
             "    <BrandID>%d</BrandID>" % brand,
             "    <TemplateID>%d</TemplateID>" % TEMPLATE_CODES.get(template, 0),
             "    <FeedTemplate>%s</FeedTemplate>" % template,
             "    <FeedSource>%s</FeedSource>" % source,
             "    <Origin>%d</Origin>" % origin,
             "    <FeedType>%s</FeedType>" % ftype,
             "    <DryMatter>%.2f</DryMatter>" % dm,
             "    <CarotenRich>%s</CarotenRich>" % ("true" if ftype == "Pasture" else "false"),
             "    <UserText>%s</UserText>" % text,
             "    <FeedURL>%s</FeedURL>" % url,
             "    <Updated>%s</Updated>" % updated,
             "    <VarnholdID>%d</VarnholdID>" % fid,
             "    <Nutrients>"]
    for key in ORDER:
        if key in values:
            lines.append('      <Nutrient Name="%s" Value="%s" Source="Analysed"/>' % (key, fmt(values[key])))
    lines += ["    </Nutrients>", "  </Feed>"]
    return "\n".join(lines)

def main():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- The stand-in server's feed catalogue, written by make_feeds.py; values per kg DM. -->",
           "<FeedCollection>"]
    fid = 3001
    for name, ftype, dm, values in TABLE_FEEDS:
        forage_feed = ftype in ("Hay", "Haylage", "Pasture")
        out.append(feed_xml(fid, name, G44, "TemplateFeed_NotTemplate", "Publicsource", 44, ftype,
                            dm, express(values, 44, forage_feed), "01/03/2024/10/00",
                            "Typical analysis from public feed tables"))
        fid += 1
    fid = 3101
    for name, brand, ftype, dm, values in BRAND_FEEDS:
        out.append(feed_xml(fid, name, brand, "TemplateFeed_NotTemplate", "Guaranty", 44, ftype, dm,
                            express(values, 44, False), "15/06/2024/09/30",
                            "Declared analysis of a sample brand", "https://example.org/feeds/%d" % fid))
        fid += 1
    for name, brand, ftype, dm, values in NORWEGIAN_FEEDS:
        out.append(feed_xml(fid, name, brand, "TemplateFeed_NotTemplate", "Guaranty", 47, ftype, dm,
                            express(values, 47, False), "15/06/2024/09/30",
                            "Declared analysis of a sample brand", "https://example.org/feeds/%d" % fid))
        fid += 1
    for ci, country in enumerate(COUNTRIES):
        for ti, (name, template, ftype, dm, values) in enumerate(TEMPLATES):
            tid = 5000 + ci * 100 + ti + 1
            name = LOCAL_TEMPLATE_NAMES.get(country, {}).get(name, name)
            out.append(feed_xml(tid, name, generic_brand(country), template, "Guaranty", country, ftype,
                                dm, express(values, country, True), "01/01/2024/08/00",
                                "Generic template feed"))
    out.append("</FeedCollection>")
    with open("feeds.xml", "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")

if __name__ == "__main__":
    main()
