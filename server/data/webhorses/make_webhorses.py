#!/usr/bin/env python3
"""Writes the sample web horses of the stand-in server: index.json (the overview records
with their owner user) and one <horse_id>.xml per horse (the document with the root Horse),
with the attachments of attachments/ embedded as Base64. Run from this folder."""
import base64
import json
from xml.sax.saxutils import escape, quoteattr

def b64(data):
    return base64.b64encode(data).decode("ascii")

def read(name):
    with open("attachments/" + name, "rb") as f:
        return f.read()

# user, id, horse, owner (name, email, phone), country, region, category, sex, birth,
# breed, weight, submitted, consultant, handled, roughage, diseases, files, message
HORSES = [
    (1001, "WH-1001-01", "Bella", ("Kari Lien", "kari.lien@example.org", "+47 400 11 201"), "Norge", "NO:Viken",
     "Maintenance", "Female", "14/05/2012", "Norwegian Fjord", 460, "2026-11-28", "", "",
     ["Hay", "Pasture"], ["Laminitis"], [("horse_image", "bella.jpg", "horse.jpg")],
     "Bella is an easy keeper. Can you help us with a winter ration?"),
    (1001, "WH-1001-02", "Storm", ("Ola Berg", "ola.berg@example.org", "+47 400 11 202"), "Norge", "NO:Innlandet",
     "Training", "Castrate", "02/06/2015", "Thoroughbred", 540, "2026-11-25", "", "",
     ["Haylage"], [], [("feed_analysis_xml", "haylage-analysis.xml", "haylage-analysis.xml"),
                       ("horse_image", "storm.jpg", "horse.jpg")],
     "Storm competes in show jumping four days a week."),
    (1001, "WH-1001-03", "Lilja", ("Sigrid Holm", "sigrid.holm@example.org", "+46 70 555 0103"), "Sverige", "SE:Skåne",
     "Young", "Female", "20/04/2025", "Icelandic Horse", 180, "2026-11-20", "", "",
     ["Hay", "Alfalfa"], [], [], ""),
    (1001, "WH-1001-04", "Duke", ("Emma Clarke", "emma.clarke@example.org", "+44 7700 900104"), "United Kingdom",
     "UK:Yorkshire", "Stallion", "Male", "11/03/2011", "Arabian", 450, "2026-11-14", "", "",
     ["Hay"], ["Colic"], [("feed_analysis_other", "hay-notes.txt", "hay-notes.txt")], "Duke covers four mares a season."),
    (1001, "WH-1001-05", "Rosa", ("Anna Moe", "anna.moe@example.org", "+47 400 11 205"), "Norge", "NO:Trøndelag",
     "Pregnant", "Female", "08/07/2013", "Haflinger", 520, "2026-11-02", "", "",
     ["Silage", "Pasture"], [], [], "Rosa is due in April."),
    (1001, "WH-1001-06", "Pippa", ("Lars Dahl", "lars.dahl@example.org", "+45 20 55 01 06"), "Danmark", "DK:Jylland",
     "Lactating", "Female", "30/05/2014", "Welsh Pony", 300, "2026-10-21", "", "",
     ["Hay"], ["FeedAllergy"], [], ""),
    (1001, "WH-1001-07", "Molly", ("Kari Lien", "kari.lien@example.org", "+47 400 11 201"), "Norge", "NO:Viken",
     "Maintenance", "Female", "01/09/2009", "Shetland Pony", 190, "2026-09-30", "Ingrid Haugen", "2026-10-02",
     ["Hay"], ["Cushing"], [], "Molly is an old lady with Cushing's."),
    (1001, "WH-1001-08", "Odin", ("Jonas Wik", "jonas.wik@example.org", "+46 70 555 0108"), "Sverige", "Stockholm",
     "Training", "Castrate", "17/04/2016", "Friesian", 650, "2026-09-12", "Ingrid Haugen", "2026-09-15",
     ["Haylage", "Pasture"], [], [], ""),
    (1002, "WH-1002-01", "Clover", ("Mary Doyle", "mary.doyle@example.org", "+353 85 555 0201"), "Ireland",
     "IE:Kildare", "Maintenance", "Female", "10/04/2010", "Connemara Pony", 400, "2026-11-26", "", "",
     ["Hay"], [], [("horse_image", "clover.jpg", "horse.jpg")], "Clover lives out all year."),
    (1002, "WH-1002-02", "Blaze", ("Peter Hughes", "peter.hughes@example.org", "+44 7700 900202"), "United Kingdom",
     "UK:Devon", "Young", "Male", "05/05/2024", "Welsh Cob", 320, "2026-11-10", "", "",
     ["Hay", "Pasture"], [], [], ""),
]

def document(h):
    (user, hid, name, owner, country, region, category, sex, birth, breed, weight, date,
     consultant, handled, roughage, diseases, files, message) = h
    day = date[8:10] + "/" + date[5:7] + "/" + date[0:4]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Horse>",
             "  <Name>%s</Name>" % escape(name),
             "  <LastUpdated>%s</LastUpdated>" % day,
             "  <Customer Country=%s Name=%s Email=%s Phone=%s/>" % (
                 quoteattr(country), quoteattr(owner[0]), quoteattr(owner[1]), quoteattr(owner[2]))]
    if message:
        lines.append("  <UserMessage>%s</UserMessage>" % b64(message.encode("utf-8")))
    lines += ["  <VarnholdID>%s</VarnholdID>" % hid,
              "  <Region Name=%s/>" % quoteattr(region),
              "  <AnimalData>",
              "    <BirthDate>%s</BirthDate>" % birth,
              "    <Sex>%s</Sex>" % sex,
              "    <AnimalCategory>%s</AnimalCategory>" % category,
              "    <WorkIntensity>Moderate</WorkIntensity>",
              "    <HeigthHands>14.2</HeigthHands>",
              "    <ActiveHorse>%s</ActiveHorse>" % ("True" if category != "Young" else "False")]
    if category == "Young":
        lines.append("    <YoungHorseWorkIntensity>No</YoungHorseWorkIntensity>")
    lines += ["  </AnimalData>",
              "  <Breed><Name>%s</Name></Breed>" % escape(breed),
              "  <BodyWeights>",
              '    <Weight Date="%s" Kg="%d" RegBW="1" />' % (day, weight),
              "  </BodyWeights>",
              "  <BodyCondition>Average</BodyCondition>",
              "  <RoughageType>"]
    lines += ["    <Roughage>%s</Roughage>" % r for r in roughage]
    lines.append("  </RoughageType>")
    if "Pasture" in roughage:
        lines += ["  <PastureQuality>Average</PastureQuality>", "  <HoursOnPasture>6</HoursOnPasture>"]
    if diseases:
        lines.append("  <Diseases>")
        lines += ["    <Disease>%s</Disease>" % d for d in diseases]
        lines.append("  </Diseases>")
    if files:
        lines.append("  <UserFiles>")
        for kind, shown, source in files:
            lines += ['    <File type="%s">' % kind,
                      "      <FileName>%s</FileName>" % b64(shown.encode("utf-8")),
                      "      <FileContent>%s</FileContent>" % b64(read(source)),
                      "    </File>"]
        lines.append("  </UserFiles>")
    lines.append("</Horse>")
    return "\n".join(lines) + "\n"

def main():
    index = []
    for h in HORSES:
        (user, hid, name, owner, country, region, category, sex, birth, breed, weight, date,
         consultant, handled, roughage, diseases, files, message) = h
        with open(hid + ".xml", "w", encoding="utf-8", newline="\n") as f:
            f.write(document(h))
        index.append({"user": user, "horse_id": hid, "horse_name": name, "owner_name": owner[0],
                      "date": date, "region": region, "category": category, "consultant": consultant,
                      "country": country, "handled_date": handled})
    with open("index.json", "w", encoding="utf-8", newline="\n") as f:
        json.dump(index, f, ensure_ascii=False, indent=1)
        f.write("\n")

main()
