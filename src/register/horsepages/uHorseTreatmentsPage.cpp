/*
 * Supports the horse window's treatments page without its widgets. Search links are built from the
 * deployment's web search address, and the quarantine label and done button get their texts and
 * images. The page HTML is written to the report panel's file. The commands edit the horse's
 * treatment list, then tell the views of a Treatments change, and tell nothing when they find
 * nothing to do.
 */
#include "uHorseTreatmentsPage.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/treatments/uTreatments.h"

#include <QUrl>

namespace {


QString SearchEngine()
{
    // Reading the deployment settings may throw; any std::exception yields an empty address, which
    // both search functions treat as no engine set.
    try {
        return DeploymentSettings().WebSearchURL;
    } catch (const std::exception&) {
        return {};
    }
}

// Percent-encoding yields ASCII only, so reading it as Latin-1 loses nothing.
QString Encoded(const QString& Text) { return QString::fromLatin1(QUrl::toPercentEncoding(Text)); }

void TellTreatments(THorse& Horse) { RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Treatments); }

} // namespace

QStringList TreatmentNamesOffered(const QStringList& Known, const TTreatmentList* Treatments, TTreatmentType Type)
{
    QStringList names = Known;
    if (!Treatments)
        return names;
    // Known keeps its order and any duplicates; only unseen names are appended, in list order.
    // With Known {"Worming"}, a treatment named "worming" adds nothing, and the first spelling met
    // wins.
    for (int i = 0; i < Treatments->Count(); ++i) {
        const TTreatment* t = Treatments->GetTreatment(i);
        if (t && t->TreatmentType() == Type && !t->TreatmentName().isEmpty() &&
            !names.contains(t->TreatmentName(), Qt::CaseInsensitive))
            names << t->TreatmentName();
    }
    return names;
}

QString TreatmentSearchHint(const QString& Name)
{
    const QString engine = SearchEngine();
    return engine.isEmpty() ? QString() : engine + Name;
}

QString TreatmentSearchAddress(const QString& Name)
{
    const QString engine = SearchEngine();
    if (engine.isEmpty())
        return {};
    // For the name "a b" the result is the engine address, then "a%20b", "+", the encoded
    // translation of HorseTxt and "+Horse".
    return engine + Encoded(Name) + u'+' + Encoded(T("HorseTxt")) + QStringLiteral("+Horse");
}

TQuarantineState QuarantineState(const QDate& OkToStartDate)
{
    const QDate today = ClockToday();
    TQuarantineState s;
    // An invalid or past date falls back to today, so Quarantine is true only for a date after
    // today; a date of today means no quarantine.
    s.PickerDate = OkToStartDate.isValid() && OkToStartDate > today ? OkToStartDate : today;
    s.Quarantine = today < s.PickerDate;
    s.Text = s.Quarantine ? T("QuarantineTxt") + QStringLiteral(" --> ") +
                                s.PickerDate.toString(GFormatSettings().ShortDateFormat)
                          : T("NoQuarantineTxt");
    return s;
}

TTreatmentDoneState TreatmentDoneState(const TTreatment& Treatment)
{
    TTreatmentDoneState s;
    s.Done = Treatment.TreatmentDone();
    if (s.Done) {
        s.Text = T("DoneDateTxt") + u' ' + Treatment.DoneDate().toString(GFormatSettings().ShortDateFormat);
        s.ImageIndex = TreatmentImageDone;
    } else {
        s.Text = T("TreatmentTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NowTxt"));
        // Until done, the image is the treatment's colour code instead of the done image.
        s.ImageIndex = Treatment.GetColorCode();
    }
    return s;
}

bool WriteTreatmentPage(const QString& Html)
{
    const QString file = TPreferences::TempTreatmentHTMLFile();
    if (SaveFileAtomically(file, ReportTextBytes(Html)))
        return true;
    UserNotifier().ShowMessage(T("ErrorSavingTxt") + QStringLiteral("\r\n") + file);
    return false;
}

// ---- commands on the horse's treatments ------------------------------------------------------

void StoreHorseTreatment(THorse& Horse, const TTreatment* Original, const TTreatment& Values)
{
    if (!Original) {
        auto fresh = std::make_unique<TTreatment>();
        fresh->TransferValuesFromTreatment(Values);
        Horse.TreatmentList.AddTreatment(std::move(fresh));
    } else if (TTreatment* target = Horse.TreatmentList.FindTreatment(Original)) {
        target->TransferValuesFromTreatment(Values);
    } else {
        return;
    }
    TellTreatments(Horse);
}

bool DeleteHorseTreatment(THorse& Horse, const TTreatment* Treatment)
{
    // A negative result from RemoveTreatment means the list did not hold it.
    if (!Treatment || Horse.TreatmentList.RemoveTreatment(Treatment) < 0)
        return false;
    TellTreatments(Horse);
    return true;
}

void DeleteAllHorseTreatments(THorse& Horse)
{
    // An empty list is left alone so that no change is told.
    if (Horse.TreatmentList.Count() == 0)
        return;
    Horse.TreatmentList.Clear();
    TellTreatments(Horse);
}

void SetHorseQuarantineEnd(THorse& Horse, const QDate& Date)
{
    // An unchanged date tells nothing.
    if (Horse.TreatmentList.HorseOKToStartDate() == Date)
        return;
    Horse.TreatmentList.SetHorseOKToStartDate(Date);
    TellTreatments(Horse);
}
