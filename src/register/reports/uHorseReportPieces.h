#pragma once
// Small pieces shared by the horse report units (not for use outside them).

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace HorseReportPieces {


inline QString L(const char* Text) { return QString::fromUtf8(Text); }

inline QString JoinLines(const QStringList& Lines)
{
    QString result;
    for (const QString& line : Lines)
        result += line + KCRLF;
    return result;
}

// A date in the user's short date format; "-" for no date.
inline QString ShortDate(const QDate& Date)
{
    return Date.isValid() ? Date.toString(GFormatSettings().ShortDateFormat) : QStringLiteral("-");
}

inline QString TodayText() { return ShortDate(ClockToday()); }

inline QString NutrientName(const QString& Key)
{
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key;
}

inline QString NutrientUnit(const QString& Key)
{
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(Key) : QString();
}

inline QString NutrientValue(const QString& Key, double Value)
{
    return GNutrientOrganizer() ? GNutrientOrganizer()->NutrientValueString(Key, Value)
                                : FloatToTextNoExponent(4, 2, Value);
}

// A requirement; "-" for one that cannot be calculated (below 0).
inline QString RequirementValue(const QString& Key, double Requirement)
{
    return Requirement < 0 ? QStringLiteral("-") : NutrientValue(Key, Requirement);
}

// The user's nutrients for reports, in their order (none without user settings).
inline QStringList ReportingList()
{
    QStringList sl;
    if (GUserSettings())
        GUserSettings()->UserNutrients().GetSelectedNutrientReportingList(sl);
    return sl;
}

inline bool Reporting(const QString& Key)
{
    return GUserSettings() && GUserSettings()->UserNutrients().Reporting(Key);
}

// True with the sequence of the schema "Requirementlist"; false when it is missing.
inline bool RequirementListSequence(QStringList& Sequence)
{
    if (!GNutrientOrganizer())
        return false;
    const TNutrientSchema* schema =
        GNutrientOrganizer()->NutrientSchemas().GetNutrientSchema(QStringLiteral("Requirementlist"));
    if (!schema)
        return false;
    schema->GetNutrientSequence(Sequence);
    return true;
}

} // namespace HorseReportPieces
