// The horse window's output handlers by button name: the two-page picture printout and
// the meal chart as PDFs, the proposed JPEG name, the save command's message and the
// treatment report copied as it is produced.
#include "HorsePagesTestSupport.h"

#include "common/MailDraftReader.h"
#include "common/RecordingDesktop.h"
#include "common/TestFiles.h"
#include "common/ui/ShotSupport.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/ui/frmEditDlg.h"
#include "horsewindows/horse/frmHorseBodyWeight.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseOutputs.h"
#include "horsewindows/horse/frmHorseRation.h"
#include "horsewindows/horse/frmHorseTreatments.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/holder/uLNVClasses.h"
#include "register/horsepages/uHorseOutputs.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uUserData.h"
#include "register/treatments/uTreatments.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

int PdfPageCount(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

class HorseOutputsWindowTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        ASSERT_TRUE(FPdfDir.isValid());
        SetPrintDialogFunc([this](QPrinter*, QWidget*) {
            ++FPrintDialogs;
            return true;
        });
    }
    void TearDown() override
    {
        SetPrintDialogFunc({});
        SetSaveFileNameFunc({});
        ProgramPrinter().setOutputFileName(QString());
        THorsePagesTest::TearDown();
    }
    QString PrintToPdf(const char* Name)
    {
        const QString pdf = FPdfDir.filePath(QString::fromLatin1(Name));
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(pdf);
        return pdf;
    }
    // A mare with one vet treatment whose name needs escaping.
    static std::unique_ptr<THorse> TreatedMare(const QString& Name)
    {
        auto mare = MakeMare(Name);
        auto treatment = std::make_unique<TTreatment>();
        treatment->Initialize();
        treatment->SetTreatmentType(ttVet);
        treatment->SetTreatmentName(QStringLiteral("A & <B>"));
        mare->TreatmentList.AddTreatment(std::move(treatment));
        return mare;
    }
    QTemporaryDir FPdfDir;
    int FPrintDialogs = 0;
};

// The mail window: records the horse and the attachment it was opened with.
class TOutputsMailWindow final : public IMailWindow {
public:
    void Horsemail(THorse* AHorse, const QString& AttachFileName) override
    {
        Horses << AHorse;
        Attachments << AttachFileName;
    }
    void Stablemail(TStable*, const QString&) override {}
    QList<THorse*> Horses;
    QStringList Attachments;
};

// The shown ration page of Window.
THorseRationPage* OutputsRationPage(TfrmHorse& Window)
{
    Window.ShowFeedingPage(QStringLiteral("tsRation"));
    return Window.FeedingPages() ? Window.FeedingPages()->RationPage() : nullptr;
}

TEST_F(HorseOutputsWindowTest, PicturePrintoutHasTwoPagesAndMealChartOne)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Printed")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseOutputs& out = *window->Outputs();

    const QString pictures = PrintToPdf("pictures.pdf");
    EXPECT_TRUE(out.actPrintReportExecute(QStringLiteral("btnPrintFeedNutrientContribution")));
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(pictures), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("PrintingTxt") + QStringLiteral("..."));

    // The meal chart: drawn into the given picture (its panel shown), its page written.
    QWidget panel;
    auto* image = new QLabel(&panel);
    image->setObjectName(QStringLiteral("imgMealSheet"));
    image->resize(600, 400);
    panel.hide();
    QFile::remove(PathHorseInfoFileName(h, 4));
    out.btnShowMealChartClick(QStringLiteral("btnShowMealChart"), image);
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(600, 400));
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(h, 4)));
    const QString meal = PrintToPdf("meal.pdf");
    out.btnShowMealChartClick(QStringLiteral("btnPrintMealchart"), image);
    EXPECT_EQ(PdfPageCount(meal), 1);

    // A button name the handlers do not know prints nothing.
    EXPECT_FALSE(out.actPrintReportExecute(QStringLiteral("btnSomethingElse")));
}

TEST_F(HorseOutputsWindowTest, PictureSavedAsJpegUnderAnIsoDatedName)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Star")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    QString proposed;
    QString folder;
    const QString target = FPdfDir.filePath(QStringLiteral("columns.jpg"));
    SetSaveFileNameFunc([&](QWidget*, const QString&, const QString&, const QString&, const QString& Initial, const QString& Name) {
        folder = Initial;
        proposed = Name;
        return target;
    });
    window->Outputs()->actSaveHorseExecute(QStringLiteral("btnSaveRationgraphics"));
    EXPECT_EQ(proposed, QStringLiteral("NutrientSupply_Star_") + ClockToday().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".jpg"));
    EXPECT_EQ(folder, HorseReportsFolder(h));
    EXPECT_EQ(QImageReader(target).format(), QByteArray("jpeg"));

    // Cancelled: nothing written.
    QFile::remove(target);
    SetSaveFileNameFunc([](QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&) { return QString(); });
    window->Outputs()->actSaveHorseExecute(QStringLiteral("btnSaveFeedNutrientContribution"));
    EXPECT_FALSE(QFile::exists(target));
}

// The save command stores the horse in the register's own file before it says so: the
// message names the horse and that file, never a temporary one.
TEST_F(HorseOutputsWindowTest, SaveCommandWritesTheRegisterFileAndSaysWhat)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Saved")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    QFile::remove(UserDataFileName());
    h.HorseDescriptionStream() = "White blaze";
    h.ChecksumStart = 1;
    window->Outputs()->actSaveHorseExecute(QStringLiteral("miSaveHorse"));
    EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());
    QDomDocument written;
    ASSERT_TRUE(written.setContent(ReadFileBytes(UserDataFileName())));
    EXPECT_EQ(written.elementsByTagName(QStringLiteral("Horse")).size(), 1);
    // The close's "keep the last saved version" goes back to what was saved.
    EXPECT_TRUE(QFile::exists(window->Session().TempSnapshotFileName()));
    ASSERT_EQ(PagesNotifier.Messages.size(), 1);
    EXPECT_EQ(PagesNotifier.Messages.first(), QStringLiteral("Saved ") + TranslateTextLowerFirst(QStringLiteral("SavedTxt")) +
                                                  QStringLiteral(":\r\n") + UserDataFileName());
    EXPECT_FALSE(PagesNotifier.Messages.first().contains(TPreferences::TempFolder()));
    // The body weight page's save button does the same.
    h.ChecksumStart = 1;
    ASSERT_TRUE(window->BodyWeightPage() && window->BodyWeightPage()->btnSaveBodyWeight);
    window->BodyWeightPage()->btnSaveBodyWeight->click();
    EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());
    ASSERT_EQ(PagesNotifier.Messages.size(), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesNotifier.Messages.first());
}

TEST_F(HorseOutputsWindowTest, TreatmentReportIsCopiedAsProduced)
{
    THorse& h = PagesAdd(TreatedMare(QStringLiteral("Treated")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->Outputs()->btnClipCopy_RequirementClick();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(data->html(), h.TreatmentList.TreatmentReport(h.GetName()));
    EXPECT_TRUE(data->html().contains(QStringLiteral("A &amp; &lt;B&gt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;lt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;amp;")));
}

TEST_F(HorseOutputsWindowTest, EachEmailButtonSendsItsReportAndTheMenuAttachesTheFeedingPlan)
{
    TRecordingDesktop desktop;
    desktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
    SetEmailChannel(2);
    // The treatment's name among the user's names, so that its editor can store it.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    GLnvClasses()->UserTreatments = std::make_unique<TTreatmentDescriptorsOrganizer>();
    GLnvClasses()->UserTreatments->AddCountry(TPreferences::ActiveCountry());
    GLnvClasses()->UserTreatments->SetActiveCountry(TPreferences::ActiveCountry());
    GLnvClasses()->UserTreatments->AddUserTreatment(ttVet, QStringLiteral("Rasp"));
    auto mare = MakeMare(QStringLiteral("Mailed"));
    mare->SetOwnerEmail(QStringLiteral("owner@example.org"));
    auto treatment = std::make_unique<TTreatment>();
    treatment->Initialize();
    treatment->SetTreatmentType(ttVet);
    treatment->SetTreatmentName(QStringLiteral("Rasp"));
    mare->TreatmentList.AddTreatment(std::move(treatment));
    THorse& h = PagesAdd(std::move(mare));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseRationPage* ration = OutputsRationPage(*window);
    ASSERT_TRUE(ration);
    ASSERT_FALSE(ration->CurrentRationFileShown().isEmpty());
    THorseOutputs& out = *window->Outputs();

    const auto lastDraft = [&desktop] {
        return desktop.Opened.isEmpty() ? TMailDraft() : ReadMailDraft(desktop.Opened.last().toLocalFile());
    };
    struct TCase {
        const char* Button;
        const char* Subject;
    } cases[] = {{"btnEmail_Requirement", "RequirementsTxt"},
                 {"btnEmail_Ration", "RationTxt"},
                 {"btnEmail_BodyWeight", "BodyWeightTxt"},
                 {"btnEmail_RationGraphics", "RationGraphicsTxt"},
                 {"btnEmail_FeedNutrientContribution", "NutrientContributionTxt"},
                 {"btnEmail_Treatment", "TreatmentsTxt"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        const auto before = desktop.Opened.size();
        out.actEmailHorseExecute(QString::fromLatin1(c.Button));
        ASSERT_EQ(desktop.Opened.size(), before + 1);
        const TMailDraft draft = lastDraft();
        ASSERT_TRUE(draft.Read);
        EXPECT_EQ(draft.Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText(c.Subject));
        EXPECT_EQ(draft.Headers.value("To"), QStringLiteral("owner@example.org"));
    }
    // The body weight page's own button.
    window->UpdateEmailUI();
    ASSERT_TRUE(window->BodyWeightPage() && window->BodyWeightPage()->btnEmail_BodyWeight);
    ASSERT_TRUE(window->BodyWeightPage()->btnEmail_BodyWeight->isEnabled());
    const auto mailsBefore = desktop.Opened.size();
    window->BodyWeightPage()->btnEmail_BodyWeight->click();
    ASSERT_EQ(desktop.Opened.size(), mailsBefore + 1);
    EXPECT_EQ(lastDraft().Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText("BodyWeightTxt"));
    // The ration mail carries the sheet the ration page shows.
    out.actEmailHorseExecute(QStringLiteral("btnEmail_Ration"));
    EXPECT_TRUE(lastDraft().Html.contains(ReadTextFileAutoDetect(ration->CurrentRationFileShown())));

    // The treatments page's own buttons: the list, then the one treatment opened.
    window->UpdateEmailUI();
    THorseTreatmentsPage* treatments = window->TreatmentsPage();
    ASSERT_TRUE(treatments && treatments->btnEmail_Treatment);
    ASSERT_TRUE(treatments->btnEmail_Treatment->isEnabled());
    window->btnTreatmentsClick();
    treatments->btnShowHTMLClick(true);
    treatments->btnEmail_Treatment->click();
    EXPECT_EQ(lastDraft().Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText("TreatmentsTxt"));
    treatments->btnDeleteWbTreatment->click();
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(treatments->tvTreatments); *it && !node; ++it)
        if ((*it)->text(0).contains(QStringLiteral("Rasp")))
            node = *it;
    ASSERT_TRUE(node);
    treatments->tvTreatments->setCurrentItem(node);
    treatments->tvTreatmentsDblClick();
    ASSERT_TRUE(treatments->SelectedTreatment());
    treatments->btnShowHTMLClick(false);
    ASSERT_EQ(treatments->wbTreatmentShown, 1);
    treatments->btnEmail_Treatment->click();
    EXPECT_EQ(lastDraft().Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText("TreatmentTxt"));
    EXPECT_TRUE(lastDraft().Html.contains(QStringLiteral("Rasp")));

    // The horse menu's ration mail: the feeding plan written and attached in the mail window.
    TOutputsMailWindow mailWindow;
    SetMailWindow(&mailWindow);
    QFile::remove(PathHorseInfoFileName(h, 1));
    out.btnEmailDietClick();
    SetMailWindow(nullptr);
    ASSERT_EQ(mailWindow.Horses.size(), 1);
    EXPECT_EQ(mailWindow.Horses.first(), &h);
    EXPECT_EQ(mailWindow.Attachments.first(), PathHorseInfoFileName(h, 1));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(h, 1)));
}

TEST_F(HorseOutputsWindowTest, RationPageChoicesRewriteTheExtendedPlanAndTheOverviewShowsIt)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Planned")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseRationPage* page = OutputsRationPage(*window);
    ASSERT_TRUE(page);
    THorseOutputs& out = *window->Outputs();
    auto* browser = static_cast<TRecordingHtmlView*>(page->wbForplan);
    const QString extended = PathHorseInfoFileName(h, 9);

    // The error box: a change writes the extended plan and shows it; the same state again
    // writes nothing.
    const bool before = page->NutrientErrorTextIncluded();
    QFile::remove(extended);
    browser->LoadUrl(QUrl(QStringLiteral("about:blank")));
    page->cbNutrientErrorsInPrint->click();
    EXPECT_EQ(page->NutrientErrorTextIncluded(), !before);
    EXPECT_TRUE(QFile::exists(extended));
    EXPECT_EQ(browser->CurrentUrl().toLocalFile(), extended);
    QFile::remove(extended);
    out.cbNutrientErrorsInPrintClick(!before);
    EXPECT_FALSE(QFile::exists(extended));

    // "% or text": the preference and the window's flag turn over, the plan is shown anew.
    ASSERT_TRUE(GUserPreferences());
    const bool percent = out.LocalPercentageDeviationInRation;
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), percent);
    auto* toggle = PagesChild<QPushButton>(window, "btnToggleText_Percentage");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->text().isEmpty());
    SaveShot(*window, QStringLiteral("horse-ration-page-buttons"));
    browser->LoadUrl(QUrl(QStringLiteral("about:blank")));
    toggle->click();
    EXPECT_EQ(out.LocalPercentageDeviationInRation, !percent);
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), !percent);
    EXPECT_EQ(browser->CurrentUrl().toLocalFile(), extended);
    const QString afterOnce = ReadTextFileAutoDetect(extended);
    toggle->click();
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), percent);
    EXPECT_NE(ReadTextFileAutoDetect(extended), afterOnce); // percent and text read differently

    // The overview's button: the extended plan in an information window captioned by today.
    QStringList captions;
    QStringList pages;
    out.ShowHtmlWindowFunc = [&](const QString& Html, const QString& Caption) {
        pages << Html;
        captions << Caption;
    };
    window->ShowMainPage(QStringLiteral("tsHorseOverview"));
    auto* show = PagesChild<QPushButton>(window, "btnShowActualRation");
    ASSERT_TRUE(show);
    show->click();
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions.first(), PagesText("RationTxt") + u' ' + ClockToday().toString(GFormatSettings().ShortDateFormat));
    EXPECT_EQ(pages.first(), ForplanExtendedAsHTML(h, true));
    EXPECT_EQ(window->pcForm->currentWidget()->objectName(), QStringLiteral("tsHorseOverview"));
    // A ration without feeds shows nothing.
    h.FeedList->Clear();
    out.btnShowActualRationClick();
    EXPECT_EQ(captions.size(), 1);
}

TEST_F(HorseOutputsWindowTest, TreatmentReportButtonsPrintCopyAndSaveTheReportShown)
{
    THorse& h = PagesAdd(TreatedMare(QStringLiteral("Kept")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseTreatmentsPage* page = window->TreatmentsPage();
    ASSERT_TRUE(page);
    auto* view = PagesViews.Named(QStringLiteral("wbTreatment"));
    ASSERT_TRUE(view);
    for (QPushButton* b : {page->btnPrint_Treatment, page->btnClipCopy_Treatment, page->btnStore_Treatment,
                           page->btnEmail_Treatment}) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    }

    // Print: only while the report panel shows the browser.
    window->btnTreatmentsClick();
    PrintToPdf("treatment.pdf");
    page->btnPrint_Treatment->click();
    EXPECT_EQ(view->Prints, 0);
    page->btnShowHTMLClick(true);
    ASSERT_TRUE(page->paWBTreatments->isVisible());
    page->btnPrint_Treatment->click();
    EXPECT_EQ(view->Prints, 1);
    SaveShot(*window, QStringLiteral("horse-treatment-report-buttons"));

    // Copy: the list report as produced.
    page->btnClipCopy_Treatment->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(data->html(), h.TreatmentList.TreatmentReport(h.GetName()));

    // Save: the name asked, the list report written as kind 6 under it.
    QTimer::singleShot(0, [] {
        TfrmStringEdit* dialog = frmStringEdit();
        dialog->SetDefaultName(QStringLiteral("Spring"));
        dialog->accept();
    });
    page->btnStore_Treatment->click();
    const QString saved = HorseReportsFolder(h) + UserReportFileName(h, 6, QStringLiteral("Spring"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + h.TreatmentList.TreatmentReport(h.GetName()).toUtf8());
}

} // namespace

TEST_F(HorseOutputsWindowTest, ThePagesButtonsReachTheHandlers)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Wired")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);

    // The nutrient graphics page's print button: the two-page picture printout.
    const QString pictures = PrintToPdf("wired.pdf");
    auto* print = window->findChild<QPushButton*>(QStringLiteral("btnPrintFeedNutrientContribution"));
    ASSERT_TRUE(print);
    print->click();
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(pictures), 2);

    // The meal sheet's chart button draws into the page's own picture.
    auto* chart = window->findChild<QPushButton*>(QStringLiteral("btnShowMealChart"));
    auto* image = window->findChild<QLabel*>(QStringLiteral("imgMealSheet"));
    ASSERT_TRUE(chart);
    ASSERT_TRUE(image);
    chart->click();
    EXPECT_FALSE(image->pixmap().isNull());
}
