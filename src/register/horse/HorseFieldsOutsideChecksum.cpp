#include "HorseFieldsOutsideChecksum.h"

#include "foundation/text/ComRut.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/horse/uHorse.h"

namespace {

// The element Tag of the horse's animal data as the file keeps it.
QString AnimalDataLine(const THorse& Horse, const QString& Tag)
{
    QStringList lines;
    Horse.Data.AsXML(lines, 0);
    const QString open = XmlIndent(2) + u'<' + Tag + u'>';
    for (const QString& line : lines)
        if (line.startsWith(open))
            return line;
    return {};
}

THorseFieldOutsideChecksum InAnimalData(const QString& Tag)
{
    return {Tag, true, [Tag](const THorse& Horse) { return AnimalDataLine(Horse, Tag); }};
}

QString StreamText(const QByteArray& Stream) { return QString::fromLatin1(Stream.toBase64()); }

} // namespace

const QList<THorseFieldOutsideChecksum>& HorseFieldsOutsideChecksum()
{
    static const QList<THorseFieldOutsideChecksum> fields = {
        InAnimalData(QStringLiteral("RegNo")),
        InAnimalData(QStringLiteral("FathersName")),
        InAnimalData(QStringLiteral("MothersName")),
        InAnimalData(QStringLiteral("MatchWeight")),
        InAnimalData(QStringLiteral("BreedStartDate")),
        InAnimalData(QStringLiteral("BreedEndDate")),
        InAnimalData(QStringLiteral("FreeToRoam")),
        InAnimalData(QStringLiteral("ImageSource")),
        // The checksum counts the name and the owner only by their length.
        {QStringLiteral("Name"), false, [](const THorse& Horse) { return Horse.Name(); }},
        {QStringLiteral("HorseOwner"), false, [](const THorse& Horse) { return Horse.HorseOwner; }},
        {QStringLiteral("BreedID"), false, [](const THorse& Horse) { return QString::number(Horse.BreedID); }},
        {QStringLiteral("IsGrazing"), false, [](const THorse& Horse) { return BoolToText(Horse.IsGrazing); }},
        // The checksum counts the sizes of the plain diary, the description and the condition:
        // their texts are compared here.
        {QStringLiteral("HorseDiary"), false, [](const THorse& Horse) { return StreamText(Horse.DiaryRTF()); }},
        {QStringLiteral("HorseDescription"), false,
         [](const THorse& Horse) { return StreamText(Horse.HorseDescriptionStream()); }},
        {QStringLiteral("HorseCondition"), false,
         [](const THorse& Horse) { return StreamText(Horse.HorseConditionStream()); }},
        {QStringLiteral("OwnersHorseInfo"), false,
         [](const THorse& Horse) { return StreamText(Horse.HorseOwnerInfoStream()); }},
        // With the done dates and the end of the quarantine.
        {QStringLiteral("TreatmentList"), false,
         [](const THorse& Horse) {
             QStringList lines;
             Horse.TreatmentList.AsXML(lines, 0);
             return lines.join(u'\n');
         }},
    };
    return fields;
}

const QStringList& AnimalDataTagsOutsideChecksum()
{
    static const QStringList tags = [] {
        QStringList t;
        for (const THorseFieldOutsideChecksum& field : HorseFieldsOutsideChecksum())
            if (field.InAnimalData)
                t << field.Tag;
        return t;
    }();
    return tags;
}

QStringList FieldsOutsideChecksumChanged(const THorse& Now, const THorse& Before)
{
    QStringList changed;
    for (const THorseFieldOutsideChecksum& field : HorseFieldsOutsideChecksum())
        if (field.Text(Now) != field.Text(Before))
            changed << field.Tag;
    return changed;
}
