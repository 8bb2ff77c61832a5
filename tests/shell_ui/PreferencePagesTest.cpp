// The preferences dialog's content pages: consultant and logos (against the stand-in
// server), user breeds, nutrients, compliance, quick feed lists and treatments.
#include "shell/ui/prefs/PrefsContentPages.h"
#include "shell/ui/prefs/frmPreferences.h"

#include "foundation/text/ComRut.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "shell/prefs/NutrientPagesModel.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingNotifier.h"
#include "common/ui/ShotSupport.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmEditDlg.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/holder/uLNVClasses.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "foundation/server/uServerBase.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Three logo paths of organisation 501. The tests expect them as logos 1, 2 and 3 of that
// organisation's list, in this order.
const QString KLogo1 = QStringLiteral("resources/organisations/501/fjordheim-horseshoe.png");
const QString KLogo2 = QStringLiteral("resources/organisations/501/fjordheim-waves.png");
const QString KLogo3 = QStringLiteral("resources/organisations/501/fjordheim-blocks.png");

// Fills the global user account as if signed in. The tests use 501 with three logos, 503 with
// none, and 0 for no organisation.
void SignIn(int organisationID, const QString& organisation)
{
    UserAccount().UserID = 1001;
    UserAccount().Name = QStringLiteral("Kari Nordmann");
    UserAccount().OrganisationID = organisationID;
    UserAccount().OrganisationName = organisation;
    UserAccount().SignedIn = true;
}

// Paths into the server sample data, whose folder is given at build time by
// LYNVALE_SERVER_DATA_DIR.
QString ServerData(const QString& relative) { return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/") + relative; }

// Answers the name questions (the shared string edit) in order: a text presses OK with
// it, nullopt cancels. Records the texts the questions proposed.
class TNameAnswerer : public QObject {
public:
    // The name question runs modally and blocks the test's own code until answered. A 20 ms timer
    // still fires inside that modal loop and answers from there.
    explicit TNameAnswerer(QList<std::optional<QString>> answers) : FAnswers(std::move(answers))
    {
        connect(&FTimer, &QTimer::timeout, this, &TNameAnswerer::Poll);
        FTimer.start(20);
    }
    QStringList Proposed;

private:
    // Acts only when the active modal widget is a visible string edit. Otherwise it waits for the
    // next tick.
    void Poll()
    {
        auto* dialog = qobject_cast<TfrmStringEdit*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Recorded before answering, so Proposed counts every question asked, including the ones
        // rejected.
        Proposed << dialog->DefaultName();
        // Once the answers run out, every further question is rejected, so a loop that keeps
        // asking cannot hang the test.
        if (FAnswers.isEmpty()) {
            dialog->reject();
            return;
        }
        const std::optional<QString> answer = FAnswers.takeFirst();
        if (!answer) {
            dialog->reject();
            return;
        }
        // Puts the answer in the name field, then presses OK.
        dialog->SetDefaultName(*answer);
        dialog->accept();
    }
    QList<std::optional<QString>> FAnswers;
    // Member timer: it stops polling when the answerer goes out of scope, which is why the tests
    // wrap each answerer in a block.
    QTimer FTimer;
};

} // namespace

// ---- consultant page -----------------------------------------------------------------

class ConsultantPageTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        // Stops right away if the base setup failed fatally, before any global state is changed.
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetServerOnline(true);
        SetGUserPreferences(std::make_unique<TUserPreferences>());
    }
    void TearDown() override
    {
        // Puts back every global the tests touch: dialog, account, online flag and preferences.
        // Later tests then start clean.
        ResetPreferencesDialog();
        ResetUserAccount();
        SetServerOnline(true);
        SetGUserPreferences(nullptr);
        TStandInServerTest::TearDown();
    }
    // The page lives inside the shared preferences dialog, which ShowPreferences creates and
    // shows.
    TConsultantPage& Page() { return *frmPreferences().tsConsultantOrganisation; }
    // A pixmap's cacheKey changes when the picture is replaced. An equal key means the shown
    // picture was kept; a null pixmap gives 0.
    static qint64 PictureKey(const QLabel* label) { return label->pixmap().cacheKey(); }

    TTempDataRoot Data;
    TRecordingNotifier Notifier;
};

TEST_F(ConsultantPageTest, ChoosesAcceptsCancelsAndDropsTheLogo)
{
    SignIn(501, QStringLiteral("Fjordheim Hesteråd"));
    // The stored logo is the second of three, so the picker opens at "2/3".
    GUserPreferences()->SetConsultantLogoURL(KLogo2);
    ShowPreferences(TPrefsCommand::CompanyMenu);
    TConsultantPage& page = Page();
    ASSERT_TRUE(page.paConsultantLogo->isVisible());
    EXPECT_FALSE(page.imgSelectedLogo->pixmap().isNull());
    EXPECT_TRUE(page.lblOrgheader2->isHidden());
    // Texts in these tests are untranslated keys such as "LogosTxt".
    EXPECT_EQ(page.lblLogoInfo->text(), QStringLiteral("Fjordheim Hesteråd: 3 LogosTxt"));
    EXPECT_EQ(page.edCompanyName->text(), QStringLiteral("Fjordheim Hesteråd"));
    EXPECT_EQ(page.edConsultantName->text(), QStringLiteral("Kari Nordmann"));

    page.btnChangeLogo->click();
    ASSERT_TRUE(page.paSelectOrganisationLogo->isVisible());
    EXPECT_EQ(page.lblNowShowing->text(), QStringLiteral("LogoTxt 2/3"));
    SaveShot(frmPreferences(), QStringLiteral("preferences-consultant"));
    // Two steps from 2 pass 3 and wrap round to 1.
    page.btnNextLogo->click();
    page.btnNextLogo->click();
    EXPECT_EQ(page.lblNowShowing->text(), QStringLiteral("LogoTxt 1/3"));
    EXPECT_EQ(page.CurrentLogoURL, KLogo1);

    // Cancel returns to the stored logo and stores nothing new.
    page.btnCancelLogoSelection->click();
    EXPECT_EQ(page.CurrentLogoURL, KLogo2);
    EXPECT_EQ(GUserPreferences()->ConsultantLogoURL(), KLogo2);
    EXPECT_TRUE(page.paSelectOrganisationLogo->isHidden());

    page.btnChangeLogo->click();
    // From the stored 2, one step gives 3, and Accept stores it.
    page.btnNextLogo->click();
    page.btnAcceptLogo->click();
    EXPECT_EQ(GUserPreferences()->ConsultantLogoURL(), KLogo3);

    page.btnChangeLogo->click();
    // Choosing no logo stores the "NoLogoSelected" marker and hides the picture.
    page.btnUseNoLogo->click();
    EXPECT_EQ(GUserPreferences()->ConsultantLogoURL(), QStringLiteral("NoLogoSelected"));
    EXPECT_TRUE(page.imgSelectedLogo->isHidden());
    // On failure all messages are printed, joined by '|'.
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
}

TEST_F(ConsultantPageTest, WithoutLogosOfflineOrAfterAFailedList)
{
    // An organisation without logos: the sending instructions, the logo path cleared.
    SignIn(503, QStringLiteral("Hofgut Lindenau"));
    GUserPreferences()->SetConsultantLogoURL(KLogo1);
    ShowPreferences(TPrefsCommand::CompanyMenu);
    TConsultantPage& page = Page();
    EXPECT_TRUE(page.lblOrgheader2->isVisible());
    EXPECT_TRUE(page.lblOrgheader2->text().startsWith(QStringLiteral("SendNewLogoToLynvaleTxt")));
    EXPECT_TRUE(page.lblOrgheader2->text().contains(QStringLiteral("MailToTxt: logos@example.org")));
    EXPECT_TRUE(page.btnChangeLogo->isHidden());
    // Organisation 503 has no logos, so the stored path is cleared and the change button hidden.
    EXPECT_EQ(page.CurrentLogoURL, QString());
    SaveShot(frmPreferences(), QStringLiteral("preferences-consultant-nologos"));

    // A failed list keeps the user's logo (a save must not erase it).
    ASSERT_TRUE(Server->AddFault(QStringLiteral("api/organisation/:1:status=500")));
    SignIn(501, QStringLiteral("Fjordheim Hesteråd"));
    page.ShowConsultantPage();
    EXPECT_EQ(page.CurrentLogoURL, KLogo1);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // Saving after the failed list must still write back the user's own logo.
    page.btnSaveConsultantInfo->click();
    EXPECT_EQ(GUserPreferences()->ConsultantLogoURL(), KLogo1);

    // Offline: the fields, no logo panel, no request.
    ShowPreferences(TPrefsCommand::CompanyMenu);
    SetServerOnline(false);
    // Remembers how many requests the server logged. Going offline must add none.
    const qsizetype requests = Server->LogLines().size();
    page.ShowConsultantPage();
    EXPECT_TRUE(page.paConsultantLogo->isHidden());
    EXPECT_EQ(page.edConsultantName->text(), QStringLiteral("Kari Nordmann"));
    // Waits 50 ms so that a late request would show up in the log.
    QTest::qWait(50);
    EXPECT_EQ(Server->LogLines().size(), requests);
}

TEST_F(ConsultantPageTest, ALogoThatCannotBeFetchedLeavesThePicture)
{
    SignIn(501, QStringLiteral("Fjordheim Hesteråd"));
    GUserPreferences()->SetConsultantLogoURL(KLogo1);
    ShowPreferences(TPrefsCommand::CompanyMenu);
    TConsultantPage& page = Page();
    page.btnChangeLogo->click();
    // A logo is shown before the failures; its key is compared afterwards.
    const qint64 shown = PictureKey(page.imgLogo);
    ASSERT_NE(shown, 0);
    const QString notFound = QStringLiteral("PNG-ResourcesTxt notFoundTxt");

    // Logo downloads now answer 404. The next step must show "not found" and keep the old picture.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/organisations/:1:status=404")));
    page.btnNextLogo->click();
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_EQ(Notifier.Messages.last(), notFound);
    EXPECT_EQ(PictureKey(page.imgLogo), shown);

    // A body that is no PNG.
    const QString fake = QDir(Server->StateFolder()).filePath(KLogo3);
    QDir().mkpath(QFileInfo(fake).path());
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html>not a picture</html>");
    file.close();
    page.btnNextLogo->click();
    QFile::remove(fake);
    ASSERT_EQ(Notifier.Messages.size(), 2);
    EXPECT_EQ(Notifier.Messages.last(), notFound);
    EXPECT_EQ(PictureKey(page.imgLogo), shown);
}

TEST_F(ConsultantPageTest, SaveStoresTheSixFieldsAndCancelNothing)
{
    // Without an organisation the company shows "Missing" only as a placeholder.
    SignIn(0, QString());
    // With organisation 0 there is no company name and no logo panel.
    ShowPreferences(TPrefsCommand::CompanyMenu);
    TConsultantPage& page = Page();
    EXPECT_EQ(page.edCompanyName->text(), QString());
    EXPECT_EQ(page.edCompanyName->placeholderText(), QStringLiteral("MissingTxt"));
    EXPECT_TRUE(page.paConsultantLogo->isHidden());

    page.edConsultantName->setText(QStringLiteral("Ola"));
    page.edConsultantMobile->setText(QStringLiteral("+47 400 00 000"));
    page.edConsultantMail->setText(QStringLiteral("ola@example.org"));
    page.edConsultantMessage->setText(QStringLiteral("Ring etter kl. 16"));
    // Cancel closes the dialog and writes none of the typed fields.
    page.btnCancelConsultantInfo->click();
    EXPECT_FALSE(frmPreferences().isVisible());
    EXPECT_EQ(GUserPreferences()->ConsultantName(), QString());
    EXPECT_EQ(GUserPreferences()->ConsultantMobile(), QString());
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // The page still holds the typed texts after Cancel, so Save now stores them. The company
    // stays empty because "MissingTxt" was only a placeholder, and no logo path is stored.
    page.btnSaveConsultantInfo->click();
    const TUserPreferences& prefs = *GUserPreferences();
    EXPECT_EQ(prefs.ConsultantName(), QStringLiteral("Ola"));
    EXPECT_EQ(prefs.ConsultantCompanyName(), QString());
    EXPECT_EQ(prefs.ConsultantMobile(), QStringLiteral("+47 400 00 000"));
    EXPECT_EQ(prefs.ConsultantMail(), QStringLiteral("ola@example.org"));
    EXPECT_EQ(prefs.ConsultantMessage(), QStringLiteral("Ring etter kl. 16"));
    EXPECT_EQ(prefs.ConsultantLogoURL(), QString());
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages.last().startsWith(QStringLiteral("DataTxt savedTxt\r\n\r\nConsultantTxt: Ola")));
}

// ---- the other pages ------------------------------------------------------------------

class PreferencePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Country 44 is the active start country; CountryRow(44) later names its row in the breed
        // editor.
        SetStartCountry(44);
        SetGUserPreferences(std::make_unique<TUserPreferences>());
        GLnvClasses() = std::make_unique<TLnvClasses>();
    }
    void TearDown() override
    {
        ResetPreferencesDialog();
        ResetLnvClasses();
        ResetBreedCollections();
        SetGUserPreferences(nullptr);
    }
    // The sample is a bare JSON array, so it is wrapped in a "breeds" object before loading. More
    // than five breeds are needed because the tests use IDs 5 and 7.
    static void LoadStandardBreeds(TBreeds& breeds)
    {
        QFile file(ServerData(QStringLiteral("breeds/breeds.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        breeds.LoadFromJson(QStringLiteral("{\"breeds\": ") + QString::fromUtf8(file.readAll()) + u'}');
        ASSERT_GT(breeds.Count(), 5);
    }
    // Column 1 of the edit grid holds each row's value.
    static void SetCell(QTableWidget* grid, int row, const QString& text) { grid->item(row, 1)->setText(text); }
    // setCurrentItem does not emit itemClicked, so the signal is sent by hand. Exactly one match
    // is required so the wrong entry cannot be picked.
    static void Select(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        list->setCurrentItem(items.first());
        emit list->itemClicked(items.first());
    }
    // The user file read back after a restart: standard breeds fresh from the server's
    // sample (the program's collection is put back afterwards).
    static std::unique_ptr<TBreeds> ReadBack()
    {
        auto program = std::move(GStandardBreeds());
        GStandardBreeds() = std::make_unique<TBreeds>();
        LoadStandardBreeds(*GStandardBreeds());
        auto user = std::make_unique<TBreeds>();
        user->LoadUserBreedsFromJsonFile(TBreeds::UserBreedsFileName());
        GStandardBreeds() = std::move(program);
        return user;
    }

    TTempDataRoot Data;
    TRecordingNotifier Notifier;
};

TEST_F(PreferencePagesTest, UserBreedsPickEditAndSave)
{
    LoadStandardBreeds(*GStandardBreeds());
    ShowPreferences(TPrefsCommand::BreedsMenu);
    TUserBreedsPage& page = *frmPreferences().tsUserBreeds;
    // No breeds yet: the list is empty and a line above it says so (no list item).
    EXPECT_EQ(page.lbUserBreeds->count(), 0);
    EXPECT_TRUE(page.lblNoUserBreeds->isVisible());
    EXPECT_EQ(page.lblNoUserBreeds->text(), QStringLiteral("BreedTxt notFoundTxt"));

    // A double-click picks the same object, without writing; again does nothing.
    page.btnCopyStandardBreed->click();
    EXPECT_TRUE(page.paStandardBreeds->isVisible());
    const auto shire = page.lbStandardBreeds->findItems(QStringLiteral("Shire"), Qt::MatchExactly);
    ASSERT_EQ(shire.size(), 1);
    // Emitted twice: the second double-click must not add a duplicate, so the count stays 1.
    emit page.lbStandardBreeds->itemDoubleClicked(shire.first());
    emit page.lbStandardBreeds->itemDoubleClicked(shire.first());
    ASSERT_EQ(GUserBreeds()->Count(), 1);
    // The user collection holds the very same standard breed object, not a copy, so edits show in
    // both.
    EXPECT_EQ(GUserBreeds()->GetBreedPtr(5), GStandardBreeds()->GetBreedPtr(5));
    // Picking writes nothing; the file appears only on a later save.
    EXPECT_FALSE(QFile::exists(TBreeds::UserBreedsFileName()));
    page.imgStandardBreedsReady->click();
    EXPECT_FALSE(page.lblNoUserBreeds->isVisible());
    EXPECT_EQ(page.lbUserBreeds->count(), 1);

    Select(page.lbUserBreeds, QStringLiteral("Shire"));
    page.btnEditUserBreed->click();
    ASSERT_TRUE(page.paBreedEdit->isVisible());
    ASSERT_EQ(page.SelectedBreed(), GStandardBreeds()->GetBreed(5));
    // The first row shows the male weight of 900 with leading spaces.
    EXPECT_EQ(page.vlBreedEdit->item(0, 1)->text(), QStringLiteral("  900"));
    SaveShot(frmPreferences(), QStringLiteral("preferences-breeds"));

    const struct {
        QString Male;
        QString Female;
        bool Accepted;
    } weights[] = {{"49", "800", false}, {"900", "1201", false}, {"50", "1200", true}};
    for (const auto& w : weights) {
        SetCell(page.vlBreedEdit, 0, w.Male);
        SetCell(page.vlBreedEdit, 1, w.Female);
        const qsizetype messages = Notifier.Messages.size();
        EXPECT_EQ(page.btnSaveSelectedBreedClick(), w.Accepted) << w.Male.toStdString();
        // Each refusal adds exactly one message, which starts with "InvalidWeightTxt".
        if (!w.Accepted) {
            EXPECT_EQ(Notifier.Messages.size(), messages + 1);
            EXPECT_TRUE(Notifier.Messages.last().startsWith(QStringLiteral("InvalidWeightTxt")));
            EXPECT_DOUBLE_EQ(GStandardBreeds()->GetBreed(5)->MaleWeight, 900);
        }
    }
    EXPECT_DOUBLE_EQ(GStandardBreeds()->GetBreed(5)->MaleWeight, 50);
    // The edit keeps the breed's GlobalName, on which its picture depends.
    EXPECT_EQ(GStandardBreeds()->GetBreed(5)->GlobalName, QStringLiteral("Shire"));  // keeps its picture
    EXPECT_TRUE(page.paBreedEdit->isHidden());

    // A decimal comma; the edit shows in both collections, the file keeps only the ID.
    Select(page.lbUserBreeds, QStringLiteral("Shire"));
    page.btnEditUserBreed->click();
    // "612,5" is read with a decimal comma, giving 612.5.
    SetCell(page.vlBreedEdit, 0, QStringLiteral("612,5"));
    SetCell(page.vlBreedEdit, 1, QStringLiteral("700"));
    ASSERT_TRUE(page.btnSaveSelectedBreedClick());
    EXPECT_DOUBLE_EQ(GUserBreeds()->GetBreed(5)->MaleWeight, 612.5);
    // Both collections share the object, so the new weight shows in both.
    EXPECT_DOUBLE_EQ(GStandardBreeds()->GetBreed(5)->MaleWeight, 612.5);
    const auto readBack = ReadBack();
    ASSERT_TRUE(readBack->GetBreed(5));
    // The file stores only the standard breed's ID, so after a reload the server's 900 comes back.
    EXPECT_DOUBLE_EQ(readBack->GetBreed(5)->MaleWeight, 900);  // the server's weight after a reload
}

TEST_F(PreferencePagesTest, UserDefinedBreedsNamesAndTheEditorsBreed)
{
    LoadStandardBreeds(*GStandardBreeds());
    // A user-defined breed gets ID -1, apart from the standard IDs.
    GUserBreeds()->AddBreed(TBreed::CreateUserDefined(QStringLiteral("Welsh"), -1));
    GUserBreeds()->GetBreed(-1)->MaleWeight = 400;
    GUserBreeds()->GetBreed(-1)->FemaleWeight = 380;
    // Shares standard breed 7, so writing into the wrong breed would show in GStandardBreeds.
    GUserBreeds()->AddBreed(GStandardBreeds()->GetBreedPtr(7));  // Clydesdale
    ShowPreferences(TPrefsCommand::BreedsMenu);
    TUserBreedsPage& page = *frmPreferences().tsUserBreeds;

    // The editor keeps its breed when another one is clicked in the list.
    Select(page.lbUserBreeds, QStringLiteral("Welsh"));
    page.btnEditUserBreed->click();
    TBreed* welsh = page.SelectedBreed();
    ASSERT_TRUE(welsh);
    Select(page.lbUserBreeds, QStringLiteral("Clydesdale"));
    // Clicking another breed in the list does not change the breed the editor holds.
    EXPECT_EQ(page.SelectedBreed(), welsh);

    // No UK name: refused with the cursor on its row (another country active).
    SetStartCountry(47);
    page.edUserBreedName->setText(QStringLiteral("Walisisk ponni"));
    SetCell(page.vlBreedEdit, page.CountryRow(44), QStringLiteral("  "));
    EXPECT_FALSE(page.btnSaveSelectedBreedClick());
    EXPECT_EQ(Notifier.Messages.last(), TranslateText(QStringLiteral("EnglishBreedNameMissingTxt")));
    EXPECT_EQ(page.vlBreedEdit->currentRow(), page.CountryRow(44));
    SetStartCountry(44);

    page.edUserBreedName->setText(QStringLiteral("Welsh Pony B"));
    SetCell(page.vlBreedEdit, page.CountryRow(44), QStringLiteral("Welsh Pony B"));
    ASSERT_TRUE(page.btnSaveSelectedBreedClick());
    // The GlobalName is derived from the name as "_" plus the lowercase text without spaces:
    // "Welsh Pony B" gives "_welshponyb".
    EXPECT_EQ(welsh->GlobalName, QStringLiteral("_welshponyb"));
    EXPECT_DOUBLE_EQ(GStandardBreeds()->GetBreed(7)->MaleWeight, 850);  // not written into the clicked one
    const auto readBack = ReadBack();
    ASSERT_TRUE(readBack->GetBreed(-1));
    EXPECT_EQ(readBack->GetBreed(-1)->GlobalName, QStringLiteral("_welshponyb"));
    // User-defined breeds are stored whole, so the 400 survives the reload.
    EXPECT_DOUBLE_EQ(readBack->GetBreed(-1)->MaleWeight, 400);

    // Deleting the breed being edited closes the editor and writes the file.
    Select(page.lbUserBreeds, QStringLiteral("Welsh Pony B"));
    page.btnEditUserBreed->click();
    // Selected again after opening the editor so the delete acts on the breed being edited.
    Select(page.lbUserBreeds, QStringLiteral("Welsh Pony B"));
    // The queued Yes answers the delete question.
    Notifier.Answers << TDialogAnswer::Yes;
    page.btnDeleteUserBreed->click();
    EXPECT_EQ(Notifier.Questions.last().Text, QStringLiteral("DeleteTxt Welsh Pony B"));
    EXPECT_EQ(page.SelectedBreed(), nullptr);
    EXPECT_TRUE(page.paBreedEdit->isHidden());
    EXPECT_FALSE(ReadBack()->HasBreed(-1));

    // The ready picture: a failed write keeps the dialog open without a "saved" message.
    QFile::remove(TBreeds::UserBreedsFileName());
    // A directory at the file's path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(TBreeds::UserBreedsFileName()));
    const qsizetype messages = Notifier.Messages.size();
    page.imgUserBreedsReady->click();
    EXPECT_TRUE(frmPreferences().isVisible());
    ASSERT_EQ(Notifier.Messages.size(), messages + 1);
    EXPECT_FALSE(Notifier.Messages.last().startsWith(QStringLiteral("MyBreedsTxt")));
    ASSERT_TRUE(QDir(TBreeds::UserBreedsFileName()).removeRecursively());
    page.imgUserBreedsReady->click();
    EXPECT_FALSE(frmPreferences().isVisible());
    // After the blocker is removed the save succeeds; the message names the one breed left,
    // Clydesdale.
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("MyBreedsTxt: 1 breedsTxt savedTxt\r\n\r\nClydesdale"));
}

class NutrientPagesTest : public PreferencePagesTest {
protected:
    // Loads the nutrient organizer, default user nutrients and compliance sets from the sample,
    // with the safety set active, for the nutrient and requirement pages.
    void SetUp() override
    {
        PreferencePagesTest::SetUp();
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(ServerData(QStringLiteral("resources/general/NutrientOrganizer.xml")));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
        GUserSettings() = std::make_unique<TUserSettings>();
        GUserSettings()->UserNutrients().InitializeDefault();
        GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
        GRequirementComplianceSystem()->LoadFromXMLFile(
            ServerData(QStringLiteral("resources/general/RequirementCompliances.xml")));
        GRequirementComplianceSystem()->SetActiveComplianceSet(rcSafety);
    }
};

TEST_F(NutrientPagesTest, ReportSelectionAndDecimals)
{
    GUserPreferences()->SetNutrientErrorsInPrint(true);
    ShowPreferences(TPrefsCommand::NutrientsMenu);
    TNutrientsPage& page = *frmPreferences().tsNutrients;
    // The print options come from the preferences and go back at once, as does the
    // choice of significant digits.
    EXPECT_TRUE(page.cbNutrientErrorsInPrint->isChecked());
    EXPECT_FALSE(page.cbShowPercentageDeviationInRation->isChecked());
    // Clicking writes the option to the preferences at once, with no save step.
    page.cbShowPercentageDeviationInRation->click();
    EXPECT_TRUE(GUserPreferences()->ShowPercentageDeviationInRation());
    EXPECT_TRUE(page.rbDefaultDigits->isChecked());
    page.rbUserDefinedDigits->click();
    EXPECT_EQ(GetSignificantDigitsSetting(), sdUserSelectedDigits);
    EXPECT_EQ(GUserPreferences()->SignificantDigits(), sdUserSelectedDigits);
    page.rbDefaultDigits->click();
    EXPECT_EQ(GetSignificantDigitsSetting(), sdDefaultDigits);

    TUserNutrients& nutrients = GUserSettings()->UserNutrients();
    QStringList graphed;
    nutrients.GetSelectedNutrientGraphingList(graphed);
    ASSERT_FALSE(graphed.isEmpty());

    page.btnNutrientsInRation->click();
    ASSERT_TRUE(page.gbNutrientSelection->isVisible());
    EXPECT_FALSE(page.btnNutrientColumns->isEnabled());
    const int listed = page.clNutrients->count();
    ASSERT_GT(listed, 5);
    // Clearing all and saving makes every listed nutrient non-visible in ration reports; none
    // becomes unavailable.
    page.btnClearAll->click();
    page.btnSaveNutrientSelection->click();
    EXPECT_TRUE(page.gbNutrientSelection->isHidden());
    int notVisible = 0;
    for (const auto& info : nutrients.UserNutrientInfos()) {
        EXPECT_NE(info->ShowInRationReports(), nvUnavailable);
        notVisible += info->ShowInRationReports() == nvNonVisible ? 1 : 0;
    }
    EXPECT_EQ(notVisible, listed);
    QStringList graphedAfter;
    nutrients.GetSelectedNutrientGraphingList(graphedAfter);
    // The report selection leaves the graphing selection unchanged.
    EXPECT_EQ(graphedAfter, graphed);

    // Decimals of a vitamin: Yes stores, No keeps, reset returns the default.
    const int row = int(page.DecimalSelectableNutrientList.indexOf(QStringLiteral("Vitamin_E")));
    ASSERT_GE(row, 0);
    const int defaults = DefaultNutrientDecimals(QStringLiteral("Vitamin_E"));
    // The default must differ from 3, or the change could not be seen.
    ASSERT_NE(defaults, 3);
    const QString before = GNutrientOrganizer()->NutrientValueString(QStringLiteral("Vitamin_E"), 0.012345);
    // Editing the cell asks one question. No answer is queued here, yet the checks below show the
    // 3 stored and used for formatting.
    page.otNutrientDecimals->item(row, 2)->setData(Qt::EditRole, 3);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(page.otNutrientDecimals->item(row, 2)->data(Qt::EditRole).toInt(), 3);
    EXPECT_EQ(GNutrientOrganizer()->GetUserDecimals(QStringLiteral("Vitamin_E")), 3);
    const QString after = GNutrientOrganizer()->NutrientValueString(QStringLiteral("Vitamin_E"), 0.012345);
    EXPECT_NE(after, before);
    // Counts the digits after the point in the formatted value; 3 are expected.
    EXPECT_EQ(after.size() - after.indexOf(u'.') - 1, 3) << after.toStdString();
    SaveShot(frmPreferences(), QStringLiteral("preferences-nutrients"));

    // Answering No restores the cell to 3 and keeps the stored decimals.
    Notifier.Answers << TDialogAnswer::No;
    page.otNutrientDecimals->item(row, 2)->setData(Qt::EditRole, 5);
    EXPECT_EQ(page.otNutrientDecimals->item(row, 2)->data(Qt::EditRole).toInt(), 3);
    EXPECT_EQ(GNutrientOrganizer()->GetUserDecimals(QStringLiteral("Vitamin_E")), 3);

    // Resetting returns the default decimals and reports the change as saved.
    page.imgResetToDefault->click();
    EXPECT_EQ(page.otNutrientDecimals->item(row, 2)->data(Qt::EditRole).toInt(), defaults);
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("ChangesSavedTxt"));
}

TEST_F(NutrientPagesTest, ComplianceChoiceAndFactorTable)
{
    ShowPreferences(TPrefsCommand::SettingsButton);
    frmPreferences().SetActivePage(TPrefsPage::Requirements);
    TRequirementsPage& page = *frmPreferences().tsRequirements;
    // Two sets in the sample: Safety and Strict.
    ASSERT_EQ(page.cbRequirementSystemNames->count(), 2);
    // The sets show in the user's language and carry their stored names.
    EXPECT_EQ(page.cbRequirementSystemNames->currentData().toString(), QStringLiteral("Safety"));
    EXPECT_EQ(page.cbRequirementSystemNames->currentText(), RequirementComplianceCaption(rcSafety));
    EXPECT_EQ(page.lblRationCalculation->text(),
              TranslateText(QStringLiteral("RequirementComplianceTxt")) + QStringLiteral(": ") + RequirementComplianceCaption(rcSafety));
    QStringList keys;
    GNutrientOrganizer()->GetNutrientSequence(keys);
    // One factor row per nutrient, in the organizer's sequence, named by GetName.
    ASSERT_EQ(page.otFactors->rowCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(page.otFactors->item(i, 0)->text(), GNutrientOrganizer()->GetName(keys[i]));
    const int calcium = int(keys.indexOf(QStringLiteral("Calcium")));
    ASSERT_GE(calcium, 0);
    const double safety = GRequirementComplianceSystem()->ActiveComplianceSet()->OptFactor(QStringLiteral("Calcium"));
    // Column 1 holds the active set's optimum factor.
    EXPECT_EQ(page.otFactors->item(calcium, 1)->text().toDouble(), safety);
    SaveShot(frmPreferences(), QStringLiteral("preferences-compliance"));

    // Choosing by stored name switches both the active set and the preference. The label follows,
    // and calcium's factor becomes 1.
    page.cbRequirementSystemNames->setCurrentIndex(page.cbRequirementSystemNames->findData(QStringLiteral("Strict")));
    EXPECT_EQ(GRequirementComplianceSystem()->ActiveComplianceSet()->ComplianceType(), rcStrict);
    EXPECT_EQ(GUserPreferences()->RequirementCompliance(), rcStrict);
    EXPECT_EQ(page.lblRationCalculation->text(),
              TranslateText(QStringLiteral("RequirementComplianceTxt")) + QStringLiteral(": ") + RequirementComplianceCaption(rcStrict));
    EXPECT_EQ(page.otFactors->item(calcium, 1)->text(), QStringLiteral("1"));

    // A system with only the safety set lists only "Safety".
    QTemporaryDir folder;
    const QString onlySafety = folder.filePath(QStringLiteral("RequirementCompliances.xml"));
    QFile source(ServerData(QStringLiteral("resources/general/RequirementCompliances.xml")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(source.readAll());
    // Cuts the first set element, from its start tag to the end of its first closing tag; 27 is
    // the length of "</RequirementComplianceSet>". The ASSERT confirms that element is Strict.
    const qsizetype strictStart = xml.indexOf(QStringLiteral("<RequirementComplianceSet>"));
    const qsizetype strictEnd = xml.indexOf(QStringLiteral("</RequirementComplianceSet>")) + 27;
    ASSERT_TRUE(xml.mid(strictStart, strictEnd - strictStart).contains(QStringLiteral("<Name>Strict</Name>")));
    xml.remove(strictStart, strictEnd - strictStart);
    QFile target(onlySafety);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(xml.toUtf8());
    target.close();
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    GRequirementComplianceSystem()->LoadFromXMLFile(onlySafety);
    // FormShow refills the combo from the reloaded system, which now has one set.
    page.FormShow();
    ASSERT_EQ(page.cbRequirementSystemNames->count(), 1);
    EXPECT_EQ(page.cbRequirementSystemNames->itemData(0).toString(), QStringLiteral("Safety"));

    // Without any set the table shows the factors the colours then use.
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    // With an empty system the combo is empty, and calcium's row shows 1 and 2 in columns 1 and 2.
    page.FormShow();
    EXPECT_EQ(page.cbRequirementSystemNames->count(), 0);
    EXPECT_EQ(page.otFactors->item(calcium, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(page.otFactors->item(calcium, 2)->text(), QStringLiteral("2"));
}

TEST_F(PreferencePagesTest, QuickListsNewEditReturnAndDelete)
{
    TRecordingFeedListWindows windows;
    TRecordingFeedListLookup lookup;
    // Two donor lists known only by name; their list pointers stay null.
    lookup.TreeFeedLists.append({QStringLiteral("Stable A"), nullptr});
    lookup.TreeFeedLists.append({QStringLiteral("Stable B"), nullptr});
    TFeedListCollection& lists = *GLnvClasses()->UserFeedListCollection;
    // A list already has the first proposed name, so the new-list question proposes the name
    // ending in 2.
    lists.AddFeedList(std::make_shared<TFeedList>(QStringLiteral("MyQuickFeedListTxt1")));
    ShowPreferences(TPrefsCommand::QuickFeedListButton);
    TfrmPreferences& dialog = frmPreferences();
    TQuickFeedListsPage& page = *dialog.tsQuickFeedLists;
    ASSERT_EQ(page.lbFeedListCollectionLists->count(), 1);
    // Nothing is selected, so edit is disabled.
    EXPECT_FALSE(page.btnEditQuickFeedList->isEnabled());

    // Cancel ends the question.
    {
        // In its own block, so the answerer's timer stops before the next question.
        TNameAnswerer answers({std::nullopt});
        page.btnNewQuickFeedList->click();
        EXPECT_EQ(answers.Proposed, QStringList{"MyQuickFeedListTxt2"});
    }
    EXPECT_EQ(lists.Count(), 1);
    EXPECT_TRUE(windows.Calls.isEmpty());

    // Empty and taken answers ask again.
    {
        // An empty answer and a taken name each make the question come back. The third answer is
        // accepted, giving three proposals.
        TNameAnswerer answers({QString(), QStringLiteral("MyQuickFeedListTxt1"), QStringLiteral("Summer")});
        page.btnNewQuickFeedList->click();
        EXPECT_EQ(answers.Proposed.size(), 3);
    }
    const auto summer = lists.GetFeedList(QStringLiteral("Summer"));
    ASSERT_TRUE(summer);
    EXPECT_TRUE(summer->IsQuickFeedList);
    // The new quick list opens one feed-list window on the copy page. It has prices, the donor
    // lists in tree order with the first chosen, and the new list as its subject.
    ASSERT_EQ(windows.QuickListOptions.size(), 1);
    const auto& options = windows.QuickListOptions.first();
    EXPECT_TRUE(options.HideCompareFeedsPage && options.HideNewFeedPage && options.HideFeedListPage
                && options.HideFeedPage);
    EXPECT_TRUE(options.ShowFeedPrices && options.IncludePricesWhenCopying);
    EXPECT_EQ(options.ActivePage, IFeedListWindows::pgCopyFeeds);
    EXPECT_EQ(options.DonorNames, (QStringList{"Stable A", "Stable B"}));
    EXPECT_EQ(options.DonorIndex, 0);
    EXPECT_EQ(windows.Windows.first().List, summer.get());
    // The dialog hides while that window is open.
    EXPECT_FALSE(dialog.isVisible());

    // The window closes: the dialog comes back on this page.
    dialog.pcPrefs->setCurrentIndex(int(TPrefsPage::Diagnostics));
    windows.CloseQuickListWindow();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::QuickFeedLists);

    // A list without roughage.
    Select(page.lbFeedListCollectionLists, QStringLiteral("Summer"));
    // The new list has no roughage, and the label says so under its name.
    EXPECT_EQ(page.lblShortListMissingRoughage->text(), QStringLiteral("Summer\r\nRoughageMissingTxt"));
    EXPECT_TRUE(page.btnEditQuickFeedList->isEnabled());
    SaveShot(dialog, QStringLiteral("preferences-quicklists"));

    // Delete all removes every list, whatever is selected.
    for (const char* name : {"A", "B", "C"})
        lists.AddFeedList(std::make_shared<TFeedList>(QString::fromLatin1(name)));
    // Refreshes the list after adding three lists directly to the collection.
    page.ShowQuickFeedListsPage();
    ASSERT_EQ(page.lbFeedListCollectionLists->count(), 5);
    Select(page.lbFeedListCollectionLists, QStringLiteral("B"));
    // Delete all clears the whole collection, not just the selected B.
    page.btnDeleteAllQuickFeedLists->click();
    EXPECT_EQ(lists.Count(), 0);
    EXPECT_EQ(page.lbFeedListCollectionLists->count(), 0);
}

TEST_F(PreferencePagesTest, TreatmentNamesChecksDeleteAndForwardDays)
{
    auto& names = GLnvClasses()->UserTreatments;
    // A fresh organizer with country 44 and two vaccination names.
    names = std::make_unique<TTreatmentDescriptorsOrganizer>();
    names->SetActiveCountry(44);
    names->AddCountry(44);
    names->AddUserTreatment(ttVacc, QStringLiteral("Influenza"));
    names->AddUserTreatment(ttVacc, QStringLiteral("Tetanus"));
    ShowPreferences(TPrefsCommand::TreatmentsMenu);
    TTreatmentsPage& page = *frmPreferences().tsTreatments;
    ASSERT_EQ(page.cbTreatmentTypes->count(), 6);
    // The treatment type value is used directly as the combo index.
    page.cbTreatmentTypes->setCurrentIndex(ttVacc);
    ASSERT_EQ(page.lbTreatmentNames->count(), 2);
    // The type's first name is selected when the type is shown.
    EXPECT_EQ(page.SelectedTreatmentName, QStringLiteral("Influenza"));

    // A new name equal to one of the type (case ignored) is refused; the group stays.
    page.btnAddTreatment->click();
    ASSERT_TRUE(page.gbTreatmentedit->isVisible());
    EXPECT_EQ(page.edTreatmentName->text(), QStringLiteral("MyTreatmentTxt"));
    page.edTreatmentName->setText(QStringLiteral("tetanus"));
    page.btnSaveTreatment->click();
    // The refusal message quotes the proposed default name, not the typed "tetanus". The edit
    // group stays open.
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("IllegalNameTxt \"MyTreatmentTxt\""));
    EXPECT_TRUE(page.gbTreatmentedit->isVisible());
    page.edTreatmentName->setText(QStringLiteral("Rhinopneumonitis"));
    page.edTreatmentURL->setText(QStringLiteral("https://example.org/rhino"));
    page.btnSaveTreatment->click();
    EXPECT_TRUE(page.gbTreatmentedit->isHidden());
    // The new name is appended after the existing ones.
    EXPECT_EQ(names->GetTreatmentNames(ttVacc), (QStringList{"Influenza", "Tetanus", "Rhinopneumonitis"}));
    SaveShot(frmPreferences(), QStringLiteral("preferences-treatments"));

    // A rename to a blank name is refused.
    Select(page.lbTreatmentNames, QStringLiteral("Tetanus"));
    // A double-click opens the selected name for renaming.
    emit page.lbTreatmentNames->itemDoubleClicked(page.lbTreatmentNames->currentItem());
    page.edTreatmentName->setText(QStringLiteral("  "));
    // A name of spaces only is refused, and the edit group stays open.
    page.btnSaveTreatment->click();
    EXPECT_TRUE(page.gbTreatmentedit->isVisible());
    page.btnCancelTreatment->click();

    // Deleting a name of the third type returns to the first type.
    Select(page.lbTreatmentNames, QStringLiteral("Tetanus"));
    Notifier.Answers << TDialogAnswer::Yes;
    page.btnDeleteTreatment->click();
    EXPECT_EQ(Notifier.Questions.last().Text, QStringLiteral("DeleteTxt \"Tetanus\" ?"));
    EXPECT_EQ(names->GetTreatmentNames(ttVacc), (QStringList{"Influenza", "Rhinopneumonitis"}));
    // After the delete the type combo is back at index 0.
    EXPECT_EQ(page.cbTreatmentTypes->currentIndex(), 0);

    // The spin box writes to the preferences at once; its maximum is 999.
    page.sfForwardReportingDays->setValue(21);
    EXPECT_EQ(GUserPreferences()->ForwardReportingDays(), 21);
    EXPECT_EQ(page.sfForwardReportingDays->maximum(), 999);

    // The days field's caption is read in full, as long as a language makes it.
    QLabel& caption = *page.lblForwardReportingDays;
    // A long caption; three rounds of event processing let the layout settle before measuring.
    const QString text = QStringLiteral("Dager framover for varsel om kommende behandlinger");
    caption.setText(text);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRect room = caption.contentsRect();
    // The text is measured word-wrapped to the label's width. It must fit both the width and the
    // height of the label's contents rectangle.
    const QRect needed = caption.fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                            Qt::TextWordWrap, text);
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());
}
