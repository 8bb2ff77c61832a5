#include "uYoungHorses.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/ProgressReporter.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

int TransferTooOldYoungHorsesToMaintenance(const QList<TStable*>& Stables, QStringList& sl)
{
    IProgressReporter& progress = ProgressReporter();
    progress.ReportTask(TranslateText(QStringLiteral("ControllingAgeTxt")) + QStringLiteral(": ")
                        + TranslateNoun(QStringLiteral("YoungHorseTxt")));
    progress.InitProgressBar();
    progress.SetMax(static_cast<int>(Stables.size()));
    const QDate limit = ThreeYearsAgo();
    int changed = 0;
    for (int i = 0; i < Stables.size(); ++i) {
        TStable* stable = Stables.at(i);
        progress.ReportProgress(i);
        progress.ReportTaskProgress(TranslateText(QStringLiteral("StableTxt")) + u' ' + QString::number(i) + u'/'
                                    + QString::number(Stables.size()));
        if (!stable || stable->StableType() == stModelStable)
            continue;
        QStringList young;
        stable->GetActiveHorsesByCategory(acYoung, young);
        bool any = false;
        for (const QString& name : young) {
            THorse* horse = stable->GetHorse(name);
            if (!horse || !horse->Data.BirthDate.isValid() || horse->Data.BirthDate >= limit)
                continue;
            horse->Data.AnimalCategory = acMaintenance;
            sl << stable->Name() + QStringLiteral(", ") + horse->Name();
            any = true;
            ++changed;
        }
        if (any)
            sl << QString();
    }
    return changed;
}

QString TooOldYoungHorsesMessage(const QStringList& Lines)
{
    return TranslateText(QStringLiteral("HorseTooOldForCategoryTxt")) + QStringLiteral(" (")
           + AnimalCategoryName(acYoung) + u')' + KCRLF + KCRLF + Lines.join(KCRLF) + KCRLF + KCRLF
           + TranslateText(QStringLiteral("CategoryTxt")) + u' ' + TranslateText(QStringLiteral("ChangedToTxt"))
           + QStringLiteral(" \"") + AnimalCategoryName(acMaintenance) + u'"' + KCRLF
           + TranslateText(QStringLiteral("AdjustTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("HorseInfoTxt"))
           + u'!';
}
