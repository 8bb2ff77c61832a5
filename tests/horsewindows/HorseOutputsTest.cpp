// The horse window's pages' outputs: the two-page picture printout and the meal chart as
// PDFs, the proposed JPEG name, the save command's message and the treatment report
// copied as it is produced.
#include "HorsePagesTestSupport.h"

#include "common/MailDraftReader.h"
#include "common/RecordingDesktop.h"
#include "common/TestFiles.h"
#include "common/ui/ShotSupport.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/frmEditDlg.h"
#include "horsewindows/horse/HorseBodyWeightPage.h"
#include "horsewindows/horse/HorseDiaryPage.h"
#include "horsewindows/horse/HorseMealSheetPage.h"
#include "horsewindows/horse/HorseNutrientGraphPages.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorseOverviewPage.h"
#include "horsewindows/horse/HorseRationPage.h"
#include "horsewindows/horse/HorseRequirementPage.h"
#include "horsewindows/horse/HorseTreatmentsPage.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/holder/uLNVClasses.h"
#include "register/draw/uRationGraphic.h"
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
    template <class P>
    static P* OutputsPage(TfrmHorse& Window, THorsePage Id)
    {
        return qobject_cast<P*>(Window.Page(Id));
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
    Window.ShowPage(hpRation);
    return qobject_cast<THorseRationPage*>(Window.Page(hpRation));
}

// The printed coverage chart is drawn at the page's own size: its rows reach the picture's
// foot (no empty band the printout would keep in proportion under a squeezed chart), and the
// picture is as the page predicts it.
TEST_F(HorseOutputsWindowTest, PrintedCoverageChartFillsItsPicture)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Filled")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}, {"Calcium", 4}});
    const QImage picture = PrintedColumnsPicture(h);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), PredictRationGraphicsSize(h).expandedTo(LeastRationGraphicsSize(h)));
    // Rows of one colour at the foot: the empty band under the chart.
    int band = 0;
    for (int y = picture.height() - 1; y >= 0; --y) {
        const QRgb first = picture.pixel(0, y);
        bool uniform = true;
        for (int x = 1; x < picture.width() && uniform; ++x)
            uniform = picture.pixel(x, y) == first;
        if (!uniform)
            break;
        ++band;
    }
    // Only the foot's margin stays empty (a chart drawn over a taller canvas left most of it).
    EXPECT_LT(band, 100) << band << " of " << picture.height();
}

TEST_F(HorseOutputsWindowTest, PicturePrintoutHasTwoPagesAndMealChartOne)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Printed")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}});
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    auto* graphs = OutputsPage<THorseNutrientGraphPages>(*window, hpNutrientGraphics);
    auto* meals = OutputsPage<THorseMealSheetPage>(*window, hpMealSheet);
    ASSERT_TRUE(graphs && meals);

    const QString pictures = PrintToPdf("pictures.pdf");
    EXPECT_TRUE(graphs->btnPrintRationgraphicsClick());
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(pictures), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("PrintingTxt") + QStringLiteral("..."));

    // The meal chart: drawn into the page's picture at its size (its panel shown), its page
    // written.
    auto* image = PagesChild<QLabel>(window, "imgMealSheet");
    auto* panel = PagesChild<QWidget>(window, "paMealSheet");
    ASSERT_TRUE(image && panel);
    panel->hide();
    image->resize(600, 400);
    QFile::remove(PathHorseInfoFileName(h, 4));
    meals->btnShowMealChartClick();
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->pixmap().size(), QSize(600, 400));
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(h, 4)));
    const QString meal = PrintToPdf("meal.pdf");
    meals->btnPrintMealchartClick();
    EXPECT_EQ(PdfPageCount(meal), 1);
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
    auto* graphs = OutputsPage<THorseNutrientGraphPages>(*window, hpNutrientGraphics);
    ASSERT_TRUE(graphs);
    graphs->btnSaveRationgraphicsClick();
    EXPECT_EQ(proposed, QStringLiteral("NutrientSupply_Star_") + ClockToday().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(".jpg"));
    EXPECT_EQ(folder, HorseReportsFolder(h));
    EXPECT_EQ(QImageReader(target).format(), QByteArray("jpeg"));

    // Cancelled: nothing written.
    QFile::remove(target);
    SetSaveFileNameFunc([](QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&) { return QString(); });
    graphs->btnSaveFeedNutrientContributionClick();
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
    PagesChild<QAction>(window, "miSaveHorse")->trigger();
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
    ASSERT_TRUE(PagesChild<QPushButton>(window, "btnSaveBodyWeight"));
    PagesChild<QPushButton>(window, "btnSaveBodyWeight")->click();
    EXPECT_EQ(h.ChecksumStart, h.CheckSumNow());
    ASSERT_EQ(PagesNotifier.Messages.size(), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesNotifier.Messages.first());
}

TEST_F(HorseOutputsWindowTest, TreatmentReportIsCopiedAsProduced)
{
    THorse& h = PagesAdd(TreatedMare(QStringLiteral("Treated")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    OutputsPage<THorseTreatmentsPage>(*window, hpTreatments)->btnClipCopy_TreatmentClick();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(data->html(), HtmlDeclaringUtf8(h.TreatmentList.TreatmentReport(h.GetName())));
    EXPECT_TRUE(data->html().contains(QStringLiteral("A &amp; &lt;B&gt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;lt;")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("&amp;amp;")));
    // Beside it the text a plain editor takes.
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().contains(QStringLiteral("A & <B>"))) << data->text().toStdString();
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
    auto* graphs = OutputsPage<THorseNutrientGraphPages>(*window, hpNutrientGraphics);
    auto* treatments = OutputsPage<THorseTreatmentsPage>(*window, hpTreatments);
    window->UpdateEmailUI();

    const auto lastDraft = [&desktop] {
        return desktop.Opened.isEmpty() ? TMailDraft() : ReadMailDraft(desktop.Opened.last().toLocalFile());
    };
    // Each page's e-mail button pressed (the treatments page's list shown first).
    const struct TCase {
        const char* Button;
        const char* Subject;
    } cases[] = {{"btnEmail_Requirement", "RequirementsTxt"},
                 {"btnEmail_Ration", "RationTxt"},
                 {"btnEmail_BodyWeight", "BodyWeightTxt"},
                 {"btnEmail_RationGraphics", "RationGraphicsTxt"},
                 {"btnEmail_FeedNutrientContribution", "NutrientContributionTxt"},
                 {"btnEmail_Treatment", "TreatmentsTxt"}};
    ASSERT_TRUE(graphs && treatments);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        auto* button = PagesChild<QPushButton>(window, c.Button);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->text().isEmpty());
        const auto before = desktop.Opened.size();
        button->click();
        ASSERT_EQ(desktop.Opened.size(), before + 1);
        const TMailDraft draft = lastDraft();
        ASSERT_TRUE(draft.Read);
        EXPECT_EQ(draft.Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText(c.Subject));
        EXPECT_EQ(draft.Headers.value("To"), QStringLiteral("owner@example.org"));
    }
    // Without a mail program every e-mail button is off, and on again with one.
    for (const quint8 channel : {quint8(0), quint8(2)}) {
        SetEmailChannel(channel);
        window->UpdateEmailUI();
        for (const TCase& c : cases)
            EXPECT_EQ(PagesChild<QPushButton>(window, c.Button)->isEnabled(), channel != 0) << c.Button << int(channel);
    }
    // The ration mail carries the sheet the ration page shows.
    ration->btnEmail_RationClick();
    EXPECT_TRUE(lastDraft().Html.contains(ReadTextFileAutoDetect(ration->CurrentRationFileShown())));

    // The treatments page's own buttons: the list, then the one treatment opened.
    auto* emailTreatment = PagesChild<QPushButton>(window, "btnEmail_Treatment");
    window->btnTreatmentsClick();
    treatments->btnShowHTMLClick(true);
    emailTreatment->click();
    EXPECT_EQ(lastDraft().Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText("TreatmentsTxt"));
    PagesChild<QPushButton>(window, "btnDeleteWbTreatment")->click();
    auto* tree = PagesChild<QTreeWidget>(window, "tvTreatments");
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
        if ((*it)->text(0).contains(QStringLiteral("Rasp")))
            node = *it;
    ASSERT_TRUE(node);
    tree->setCurrentItem(node);
    treatments->tvTreatmentsDblClick();
    ASSERT_TRUE(treatments->SelectedTreatment());
    treatments->btnShowHTMLClick(false);
    ASSERT_EQ(treatments->wbTreatmentShown, 1);
    emailTreatment->click();
    EXPECT_EQ(lastDraft().Headers.value("Subject"), QStringLiteral("Mailed: ") + PagesText("TreatmentTxt"));
    EXPECT_TRUE(lastDraft().Html.contains(QStringLiteral("Rasp")));

    // The horse menu's ration mail: the feeding plan written and attached in the mail window.
    TOutputsMailWindow mailWindow;
    SetMailWindow(&mailWindow);
    QFile::remove(PathHorseInfoFileName(h, 1));
    PagesChild<QAction>(window, "miEmailRation")->trigger();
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
    auto* browser = PagesViews.Named(QStringLiteral("wbForplan"));
    const QString extended = PathHorseInfoFileName(h, 9);

    // The error box: a change writes the extended plan and shows it; the same state again
    // writes nothing.
    const bool before = page->NutrientErrorTextIncluded();
    QFile::remove(extended);
    browser->LoadUrl(QUrl(QStringLiteral("about:blank")));
    PagesChild<QCheckBox>(window, "cbNutrientErrorsInPrint")->click();
    EXPECT_EQ(page->NutrientErrorTextIncluded(), !before);
    EXPECT_TRUE(QFile::exists(extended));
    EXPECT_EQ(browser->CurrentUrl().toLocalFile(), extended);
    QFile::remove(extended);
    page->cbNutrientErrorsInPrintClick(!before);
    EXPECT_FALSE(QFile::exists(extended));

    // "% or text": the preference and the window's flag turn over, the plan is shown anew.
    ASSERT_TRUE(GUserPreferences());
    const bool percent = page->LocalPercentageDeviationInRation;
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), percent);
    auto* toggle = PagesChild<QPushButton>(window, "btnToggleText_Percentage");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->text().isEmpty());
    SaveShot(*window, QStringLiteral("horse-ration-page-buttons"));
    browser->LoadUrl(QUrl(QStringLiteral("about:blank")));
    toggle->click();
    EXPECT_EQ(page->LocalPercentageDeviationInRation, !percent);
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), !percent);
    EXPECT_EQ(browser->CurrentUrl().toLocalFile(), extended);
    const QString afterOnce = ReadTextFileAutoDetect(extended);
    toggle->click();
    EXPECT_EQ(GUserPreferences()->ShowPercentageDeviationInRation(), percent);
    EXPECT_NE(ReadTextFileAutoDetect(extended), afterOnce); // percent and text read differently

    // The overview's button: the extended plan in an information window captioned by today.
    QStringList captions;
    QStringList pages;
    auto* overview = OutputsPage<THorseOverviewPage>(*window, hpOverview);
    overview->ShowHtmlWindowFunc = [&](const QString& Html, const QString& Caption) {
        pages << Html;
        captions << Caption;
    };
    window->ShowPage(hpOverview);
    auto* show = PagesChild<QPushButton>(window, "btnShowActualRation");
    ASSERT_TRUE(show);
    show->click();
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions.first(), PagesText("RationTxt") + u' ' + ClockToday().toString(GFormatSettings().ShortDateFormat));
    EXPECT_EQ(pages.first(), ForplanExtendedAsHTML(h, true));
    EXPECT_TRUE(window->IsPageShown(hpOverview));
    // A ration without feeds shows nothing.
    h.FeedList->Clear();
    overview->btnShowActualRationClick();
    EXPECT_EQ(captions.size(), 1);
}

TEST_F(HorseOutputsWindowTest, TreatmentReportButtonsPrintCopyAndSaveTheReportShown)
{
    THorse& h = PagesAdd(TreatedMare(QStringLiteral("Kept")));
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    auto* page = OutputsPage<THorseTreatmentsPage>(*window, hpTreatments);
    ASSERT_TRUE(page);
    auto* view = PagesViews.Named(QStringLiteral("wbTreatment"));
    ASSERT_TRUE(view);
    auto* print = PagesChild<QPushButton>(window, "btnPrint_Treatment");
    auto* copy = PagesChild<QPushButton>(window, "btnClipCopy_Treatment");
    auto* store = PagesChild<QPushButton>(window, "btnStore_Treatment");
    for (QPushButton* b : {print, copy, store, PagesChild<QPushButton>(window, "btnEmail_Treatment")}) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    }

    // Print: only while the report panel shows the browser.
    window->btnTreatmentsClick();
    PrintToPdf("treatment.pdf");
    print->click();
    EXPECT_EQ(view->Prints, 0);
    page->btnShowHTMLClick(true);
    ASSERT_TRUE(PagesChild<QWidget>(window, "paWBTreatments")->isVisible());
    print->click();
    EXPECT_EQ(view->Prints, 1);
    SaveShot(*window, QStringLiteral("horse-treatment-report-buttons"));

    // Copy: the list report as produced.
    copy->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data && data->hasHtml());
    EXPECT_EQ(data->html(), HtmlDeclaringUtf8(h.TreatmentList.TreatmentReport(h.GetName())));

    // Save: the name asked, the list report written as kind 6 under it.
    QTimer::singleShot(0, [] {
        TfrmStringEdit* dialog = frmStringEdit();
        dialog->SetDefaultName(QStringLiteral("Spring"));
        dialog->accept();
    });
    store->click();
    const QString saved = HorseReportsFolder(h) + UserReportFileName(h, 6, QStringLiteral("Spring"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + h.TreatmentList.TreatmentReport(h.GetName()).toUtf8());
}

// The feeding pages' print, copy and save buttons and the ration page's two commands, each
// pressed on its page: what it prints, puts on the clipboard or writes.
TEST_F(HorseOutputsWindowTest, TheFeedingPagesOutputButtonsDoWhatTheySay)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Outputs")));
    GiveFeed(h, QStringLiteral("Hay"), hay, 6, {{"Energy", 8}, {"Protein", 90}, {"Starch", 20}, {"Sugar", 40}});
    h.OwnerStablePtr->NumberOfMeals = 3;
    h.OwnerStablePtr->MealHours = h.MealHours;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    // The button pressed on its page shown; Name answers the file name dialog it opens.
    const auto press = [window](THorsePage Page, const char* Button, const QString& Name = QString()) {
        window->ShowPage(Page);
        QCoreApplication::processEvents();
        auto* button = PagesChild<QPushButton>(window, Button);
        if (!button || !button->isVisible() || !button->isEnabled() || button->text().isEmpty())
            return false;
        if (!Name.isEmpty())
            QTimer::singleShot(0, [Name] {
                TfrmStringEdit* dialog = frmStringEdit();
                dialog->SetDefaultName(Name);
                dialog->accept();
            });
        button->click();
        return true;
    };
    const auto clipboardHtml = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasHtml() ? data->html() : QString();
    };
    // The report of Kind saved under Name, as read back.
    const auto written = [&h](const QString& Name, int Kind) {
        QFile file(HorseReportsFolder(h) + UserReportFileName(h, Kind, Name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The requirement page: printed from its view, copied and saved as its report.
    auto* requirements = PagesViews.Named(QStringLiteral("wbRequirements"));
    ASSERT_TRUE(requirements);
    PrintToPdf("requirements.pdf");
    ASSERT_TRUE(press(hpRequirements, "btnPrint_Requirement"));
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_EQ(requirements->Prints, 1);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(press(hpRequirements, "btnCopyToClipboard_Requirement"));
    EXPECT_EQ(clipboardHtml(), HtmlDeclaringUtf8(RequirementsAsHTML(h)));
    ASSERT_TRUE(press(hpRequirements, "btnSave_Requirement", QStringLiteral("Spring")));
    EXPECT_EQ(written(QStringLiteral("Spring"), 3), QByteArray("\xEF\xBB\xBF") + RequirementsAsHTML(h).toUtf8());

    // The ration page: the extended plan saved as a further sheet; the ration's lines at the
    // top of the diary, and the user told.
    auto* ration = OutputsPage<THorseRationPage>(*window, hpRation);
    ASSERT_TRUE(press(hpRation, "btnSaveAsAdditionalRation", QStringLiteral("Extra")));
    EXPECT_EQ(written(QStringLiteral("Extra"), 9), QByteArray("\xEF\xBB\xBF") +
                                                  ForplanExtendedAsHTML(h, ration->NutrientErrorTextIncluded()).toUtf8());
    QStringList feeding;
    h.GetHorseFeedingInfo(feeding);
    ASSERT_FALSE(feeding.isEmpty());
    ASSERT_TRUE(press(hpRation, "btnAddRationToDiary"));
    auto* diary = OutputsPage<THorseDiaryPage>(*window, hpDiary);
    EXPECT_EQ(diary->DiaryLines().mid(0, feeding.size() + 1), feeding + QStringList{QString()});
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("RationTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("AddedTxt")));
    EXPECT_TRUE(window->IsPageShown(hpRation));

    // The meal sheet: the chart printed on one page, copied as the picture drawn, the starch
    // and sugar per meal copied as their table.
    const QString meals = PrintToPdf("meals.pdf");
    ASSERT_TRUE(press(hpMealSheet, "btnPrintMealchart"));
    EXPECT_EQ(FPrintDialogs, 2);
    EXPECT_EQ(PdfPageCount(meals), 1);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(press(hpMealSheet, "btnCopyMealChartToClipBoard"));
    const QImage chart = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(chart.isNull());
    // At the page's picture size, and never smaller than a readable one.
    EXPECT_EQ(chart.size(), PagesChild<QLabel>(window, "imgMealSheet")->pixmap().size().expandedTo(QSize(600, 400)));
    EXPECT_TRUE(PagesChild<QWidget>(window, "paMealSheet")->isHidden());
    ASSERT_TRUE(press(hpMealSheet, "btnCopyStarchPerMealToClipBoard"));
    const QString perMeal =
        NutrientIntakePerMealAsHtml(h, {QStringLiteral("Starch"), QStringLiteral("Sugar")}, AllFeedTypesClass, true, true);
    EXPECT_EQ(clipboardHtml(), HtmlDeclaringUtf8(perMeal));
    EXPECT_TRUE(perMeal.contains(QStringLiteral("Starch")) || perMeal.contains(PagesText("StarchTxt")));
    SaveShot(*window, QStringLiteral("horse-meal-sheet-output-buttons"));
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
