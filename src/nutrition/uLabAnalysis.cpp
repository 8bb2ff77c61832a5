#include "uLabAnalysis.h"

#include "ComRut.h"
#include "Lynvale.Common.Classes.h"
#include "LynvaleClock.h"
#include "UserNotifier.h"
#include "uTranslationOrganizor.h"

#include <QMap>
#include <QRegularExpression>

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

TLabTextAsker& DryMatterAsker()
{
    static TLabTextAsker asker;
    return asker;
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// ---- the format -----------------------------------------------------------------------

const QStringList& LabAnalysisRootTexts()
{
    static const QStringList texts = {
        QStringLiteral("Eurofins"), QStringLiteral("Generic"), QStringLiteral("TestLaboratory"),
        QStringLiteral("Sciantec"), QStringLiteral("Optilab"), QStringLiteral("FKRA"),
        QStringLiteral("Specman"),  QStringLiteral("BLGG"),    QStringLiteral("BLgg"),
        QStringLiteral("OfotLab"),  QStringLiteral("Dumea_"),  QStringLiteral("Vidilab_")};
    return texts;
}

bool IsLabAnalysisRootName(const QString& RootName)
{
    for (const QString& text : LabAnalysisRootTexts())
        if (RootName.contains(text))
            return true;
    return false;
}

QString LabNutrientToGlobalName(const QString& LabName)
{
    static const QMap<QString, QString> table = {
        {QStringLiteral("Crude fiber"), QStringLiteral("Fibre")},
        {QStringLiteral("Crude ash"), QStringLiteral("Ash")},
        {QStringLiteral("Ash"), QStringLiteral("Ash")},
        {QStringLiteral("Crude protein"), QStringLiteral("Protein")},
        {QStringLiteral("Digestible protein"), QStringLiteral("Protein")},
        {QStringLiteral("Energy"), QStringLiteral("Energy")},
        {QStringLiteral("Sugar"), QStringLiteral("Sugar")},
        {QStringLiteral("Copper"), QStringLiteral("Copper")},
        {QStringLiteral("Zinc"), QStringLiteral("Zinc")},
        {QStringLiteral("Sodium"), QStringLiteral("Sodium")},
        {QStringLiteral("Iron"), QStringLiteral("Iron")},
        {QStringLiteral("Calcium"), QStringLiteral("Calcium")},
        {QStringLiteral("Phosphorus"), QStringLiteral("Phosphorus")},
        {QStringLiteral("Magnesium"), QStringLiteral("Magnesium")},
        {QStringLiteral("Potassium"), QStringLiteral("Potassium")},
        {QStringLiteral("Cobalt"), QStringLiteral("Cobalt")},
        {QStringLiteral("Selenium"), QStringLiteral("Selenium")},
        {QStringLiteral("Iodine"), QStringLiteral("Iodine")},
        {QStringLiteral("Manganese"), QStringLiteral("Manganese")},
        {QStringLiteral("Sulfur"), QStringLiteral("Sulphur")},
        {QStringLiteral("Sulphur"), QStringLiteral("Sulphur")},
        {QStringLiteral("Crude fat"), QStringLiteral("Fat")},
        {QStringLiteral("Fat"), QStringLiteral("Fat")},
        {QStringLiteral("Chloride"), QStringLiteral("Chlor")},
        {QStringLiteral("Chlor"), QStringLiteral("Chlor")},
    };
    return table.value(LabName);
}

bool LabProteinCountsForCountry(const QString& LabName, const QString& Country)
{
    if (LabName == QStringLiteral("Crude protein"))
        return IsOneOf(Country, {"UK", "Ireland"});
    if (LabName == QStringLiteral("Digestible protein")) {
        // The Netherlands and France are accepted in any letter case, so their protein
        // counts in any letter case too.
        const QString upper = Country.toUpper();
        return upper == QStringLiteral("NETHERLANDS") || upper == QStringLiteral("FRANCE") ||
               IsOneOf(Country, {"Denmark", "Danmark", "Sverige", "Sweden", "Norway", "Norge",
                                 "Germany", "Deutschland"});
    }
    return false;
}

bool IsLabCountryAccepted(const QString& Country, int ActiveCountry)
{
    const QString upper = Country.toUpper();
    if (upper == QStringLiteral("NETHERLANDS"))
        return ActiveCountry == 31;
    if (upper == QStringLiteral("FRANCE"))
        return ActiveCountry == 33;
    if (IsOneOf(Country, {"UK", "Ireland"}))
        return ActiveCountry == 44 || ActiveCountry == 353;
    if (IsOneOf(Country, {"Denmark", "Danmark"}))
        return ActiveCountry == 45;
    if (IsOneOf(Country, {"Sweden", "Sverige"}))
        return ActiveCountry == 46;
    if (IsOneOf(Country, {"Norway", "Norge"}))
        return ActiveCountry == 47;
    if (IsOneOf(Country, {"Germany", "Deutschland"}))
        return ActiveCountry == 49;
    if (IsOneOf(Country, {"Finland", "Suomi"}))
        return ActiveCountry == 358;
    return false;
}

QDate LabDateToDate(const QString& Text)
{
    if (Text.isEmpty())
        return ClockToday();
    static const QRegularExpression separators(QStringLiteral("[,./\\\\]"));
    QString day;
    QString month;
    QString year;
    const QStringList parts = Text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() == 3) {
        day = parts[0];
        month = parts[1];
        year = parts[2];
    } else {
        const QString digits = QString(Text).remove(separators).trimmed();
        day = digits.mid(0, 2);
        month = digits.mid(2, 2);
        year = digits.mid(4, 4);
    }
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (!digitsOnly.match(day).hasMatch() || !digitsOnly.match(month).hasMatch() ||
        year.size() != 4 || !digitsOnly.match(year).hasMatch())
        throw EConvertError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid date"));
    const QDate date(StrToInt(year), StrToInt(month), StrToInt(day));
    if (!date.isValid())
        throw EConvertError(QStringLiteral("'") + Text + QStringLiteral("' is not a valid date"));
    return date;
}

// ---- dry matter -----------------------------------------------------------------------------

void SetDryMatterInputAsker(TLabTextAsker Asker) { DryMatterAsker() = std::move(Asker); }

bool CheckDryMatterValue(const QString& Value, const QString& Unit, double& DryMatter)
{
    const bool gramsPerKg = Unit.trimmed().startsWith(QStringLiteral("g/kg"), Qt::CaseInsensitive);
    DryMatter = TextToFloat(Value);
    if (gramsPerKg)
        DryMatter /= 10.0;
    if (DryMatter > 0.0 && DryMatter <= 100.0)
        return true;

    const QString shownValue = gramsPerKg ? Value + u' ' + Unit.trimmed() : Value + QStringLiteral(" %");
    const QString caption = TranslateText(QStringLiteral("DryMatterErrorInXMLImportFileTxt"));
    const QString title = TranslateText(QStringLiteral("ValidRangeTxt")) + QStringLiteral(" 1 - 100 %");
    const QString question = TranslateText(QStringLiteral("DryMatterTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("ValueTxt")) + QStringLiteral(": ") +
                             shownValue + CRLF + TranslateText(QStringLiteral("ChangeTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("ValueTxt")) + u' ' +
                             TranslateTextLowerFirst(QStringLiteral("NowTxt")) + u'?';
    if (UserNotifier().Ask(TDialogKind::YesNo, caption, title + CRLF + CRLF + question) != TDialogAnswer::Yes)
        return false;

    const TLabTextAsker& asker = DryMatterAsker();
    QString typed = QStringLiteral("     ");
    const QString inputCaption = TranslateText(QStringLiteral("ProvideCorrectValueTxt")) + u' ' +
                                 TranslateTextLowerFirst(QStringLiteral("DryMatterPercentageTxt"));
    const QString explanation = TranslateText(QStringLiteral("ValidRangeTxt")) + QStringLiteral(" 1,0 - 100 ") +
                                TranslateTextLowerFirst(QStringLiteral("DryMatterTxt"));
    if (!asker || !asker(inputCaption, explanation, typed))
        return false;
    typed = typed.trimmed();
    if (typed.isEmpty() || !IsNumericText2(typed)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("InvalidTxt")) + u' ' +
                                   TranslateTextLowerFirst(QStringLiteral("DryMatterPercentageTxt")));
        return false;
    }
    DryMatter = TextToFloat(typed);
    return DryMatter > 0.0 && DryMatter <= 100.0;
}

void ShowNutrientImportError(const QString& NutrientKey)
{
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorImportingTxt")) + u' ' +
                               TranslateTextLowerFirst(QStringLiteral("FeedAnalysisXMLDataTxt")) + CRLF +
                               TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(": ") +
                               TranslateText(NutrientKey) + CRLF + QStringLiteral(" - ") +
                               TranslateText(QStringLiteral("CheckValueInFeedAnalysisPDFFileTxt")) + CRLF +
                               QStringLiteral(" - ") + TranslateText(QStringLiteral("RepeatOperationTxt")));
}

// ---- the choice of template ----------------------------------------------------------------

TFeedTemplate FeedSampleItemTemplate(int ItemIndex)
{
    switch (ItemIndex) {
    case 1: return TemplateFeed_HayCloverMediumCut;
    case 2: return TemplateFeed_AlfAlfa;
    case 3: return TemplateFeed_Straw;
    default: return TemplateFeed_NotTemplate;
    }
}
