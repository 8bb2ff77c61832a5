// The overview's web-horse attachments (files the diary names, opened through the
// desktop only from inside their folders) and the owner kept when the contact editor
// is closed without a contact.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"

#include "common/RecordingDesktop.h"
#include "common/TestFiles.h"
#include "foundation/ui/frmPickString.h"
#include "horsewindows/horse/HorseAttachments.h"
#include "horsewindows/horse/HorseOverviewPage.h"
#include "register/horsepages/uHorseProperties.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Extends the horse-page fixture with two helpers: one copies fixture files into the folders the
// horse window reads from, and one answers the modal attachment picker from a timer.
class HorseWebHorseControlsTest : public THorsePagesTest {
protected:
    // Copies the fixture webhorse/Name into Folder and returns the copy's full path. A failed copy
    // is only an expectation, so the test goes on and fails later where the file is missed.
    static QString Place(const char* Name, const QString& Folder)
    {
        // The preference folders may not exist yet in fresh test data, and QFile::copy cannot
        // create them.
        QDir().mkpath(Folder);
        const QString target = QDir(Folder).filePath(QString::fromLatin1(Name));
        // QFile::copy never overwrites an existing file, so without this removal a second Place of
        // the same name would fail.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(FixturePath(QStringLiteral("webhorse/") + QString::fromLatin1(Name)), target));
        return target;
    }
    // Picks Line in the attachment picker once it is shown.
    static void PickLater(const QString& Line, bool* Seen)
    {
        // The picker runs its own modal loop inside click(), so the answer has to be scheduled
        // before the click and run from that loop. If no picker becomes the active modal widget,
        // Seen stays false and nothing is chosen.
        QTimer::singleShot(50, [Line, Seen] {
            if (auto* dialog = qobject_cast<TfrmPickFromStringList*>(QApplication::activeModalWidget())) {
                *Seen = true;
                // Setting SelectedString directly can return any text, not just a listed line,
                // which lets the test hand back a header or a foreign path.
                dialog->SelectedString = Line;
                dialog->accept();
            }
        });
    }
};

TEST_F(HorseWebHorseControlsTest, DiaryNamedFilesOpenOnlyFromTheirFolders)
{
    const QString analyses = TPreferences::MyFeedAnalysesFolder();
    const QString images = TPreferences::UserDataImageFolder();
    // Both PDFs and the XML go into the feed-analyses folder and the picture into the image
    // folder; only files in these folders may be opened.
    const QString scan = Place("Scan.pdf", analyses);
    const QString teeth = Place("Teeth.pdf", analyses);
    Place("Oats-analysis.xml", analyses);
    const QString star = Place("Star.png", images);
    QFile diary(FixturePath(QStringLiteral("webhorse/diary.txt")));
    ASSERT_TRUE(diary.open(QIODevice::ReadOnly));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Webby")));
    // The diary text is raw bytes from the fixture; the window reads the file names from it when
    // the page opens.
    h.DiaryRTF() = diary.readAll();
    TRecordingDesktop desktop;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    ASSERT_TRUE(h.WebHorseFileNames);
    // On failure the names actually found are printed one per line.
    EXPECT_EQ(h.WebHorseFileNames->size(), 4) << h.WebHorseFileNames->join(u'\n').toStdString();
    EXPECT_TRUE(PagesChild<QWidget>(window, "paWebControls")->isVisibleTo(window));
    EXPECT_TRUE(PagesChild<QPushButton>(window, "btnShowPDFFiles")->isVisibleTo(window));
    EXPECT_TRUE(PagesChild<QPushButton>(window, "btnEnterFeedXML")->isVisibleTo(window));
    EXPECT_TRUE(PagesChild<QPushButton>(window, "btnShowWebHorseFiles")->isEnabled());
    SaveShot(*window, QStringLiteral("horse-overview-attachments"));

    // Two reports: the count, then both opened.
    PagesChild<QPushButton>(window, "btnShowPDFFiles")->click();
    // The expected message is built from the same translated texts the page uses, so it holds in
    // any language.
    EXPECT_EQ(PagesNotifier.Messages, QStringList{QStringLiteral("2 ") + PagesText("ReportsTxt") + u' ' +
                                                  TranslateTextLowerFirst(QStringLiteral("AvailableTxt"))});
    // Both reports are opened, and in this order: scan first, then teeth.
    EXPECT_EQ(desktop.Opened, (QList<QUrl>{QUrl::fromLocalFile(scan), QUrl::fromLocalFile(teeth)}));
    // One gone: the other still opens, the missing one is listed.
    ASSERT_TRUE(QFile::remove(teeth));
    desktop.Opened.clear();
    PagesNotifier.Messages.clear();
    PagesChild<QPushButton>(window, "btnShowPDFFiles")->click();
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(scan)});
    // The second message follows the count message: the not-found text, a line break and the
    // missing file's full path.
    ASSERT_EQ(PagesNotifier.Messages.size(), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("FileNotFoundTxt") + QStringLiteral(":\r\n") + teeth);

    // The picker: a header line is no file; a picture line opens.
    desktop.Opened.clear();
    PagesNotifier.Messages.clear();
    bool seen = false;
    // A header line of the picker names no file, so nothing is opened and only the information
    // message appears.
    PickLater(PagesText("HorseImageTxt"), &seen);
    PagesChild<QPushButton>(window, "btnShowWebHorseFiles")->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("InformationTxt") + u' ' +
                                                  TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"))});
    seen = false;
    // The full path of the picture inside the image folder is accepted and opened.
    PickLater(star, &seen);
    PagesChild<QPushButton>(window, "btnShowWebHorseFiles")->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(star)});
    // A path outside the folders typed into the picker is never opened.
    seen = false;
    // This fixture file exists but lies outside both folders. Since Opened was not cleared, a size
    // of one means only the picture from before was opened.
    PickLater(FixturePath(QStringLiteral("webhorse/Scan.pdf")), &seen);
    PagesChild<QPushButton>(window, "btnShowWebHorseFiles")->click();
    EXPECT_EQ(desktop.Opened.size(), 1);
}

TEST_F(HorseWebHorseControlsTest, HorseWithoutAttachmentsShowsNoControls)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Plain")));
    // The diary names Scan.pdf, but this horse is expected to offer no web controls.
    h.DiaryRTF() = QByteArray("Scan.pdf\r\nsee Scan.pdf\r\n");
    TRecordingDesktop desktop;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseAttachments& web = PagesPage<THorseOverviewPage>(window, hpOverview)->Attachments();
    EXPECT_FALSE(PagesChild<QWidget>(window, "paWebControls")->isVisibleTo(window));
    EXPECT_FALSE(PagesChild<QPushButton>(window, "btnShowWebHorseFiles")->isEnabled());
    // The handlers are called directly because their buttons are hidden; each must open nothing
    // and report nothing.
    web.btnShowPDFFilesClick();
    web.btnEnterFeedXMLClick();
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
}

TEST_F(HorseWebHorseControlsTest, ContactEditorClosedWithoutAContactKeepsTheOwner)
{
    QStringList edited;
    // This stub records the name it was asked to edit and returns no contact, as when the editor
    // is closed without choosing one.
    SetContactEditor([&edited](const QString& Name) -> TContact* {
        edited << Name;
        return nullptr;
    });
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Owned")));
    h.HorseOwner = QStringLiteral("Ann");
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpProperties);
    auto* owner = PagesChild<QLineEdit>(window, "edHorseOwner");
    ASSERT_TRUE(owner);
    owner->setText(QStringLiteral("Nobody known"));
    // One Yes is queued for the notifier's question, so Return goes on to the contact editor
    // instead of stopping at the dialog.
    PagesNotifier.Answers << TDialogAnswer::Yes;
    QTest::keyClick(owner, Qt::Key_Return);
    EXPECT_EQ(edited, QStringList{QStringLiteral("Nobody known")});
    // Both the horse's stored owner and the field fall back to the earlier owner.
    EXPECT_EQ(h.HorseOwner, QStringLiteral("Ann"));
    EXPECT_EQ(owner->text(), QStringLiteral("Ann"));
    // The stub is cleared so later tests get the normal contact editor again.
    SetContactEditor({});
}

TEST_F(HorseWebHorseControlsTest, StallionBoxShowsItsPeriodAndPictureButtonsKeepToTheImageFolder)
{
    const QString images = TPreferences::UserDataImageFolder();
    const QString star = Place("Star.png", images);
    // This second copy lies in the user data folder, which the assertion below shows is the image
    // folder's parent.
    const QString outside = Place("Star.png", TPreferences::UserDataFolder());
    auto owned = MakeHorse(QStringLiteral("Stud"), acBreedingMale, 600);
    owned->Data.Sex = seMale;
    owned->Data.ImageFileName = QStringLiteral("Star.png");
    owned->Data.HorseImageSource = hiUserHorse;
    THorse& h = PagesAdd(std::move(owned));
    TRecordingDesktop desktop;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowPage(hpProperties);
    THorsePropertyCopy& copy = PagesProperties(window)->Copy;
    auto* box = PagesChild<QCheckBox>(window, "cbStallionInActiveService");
    auto* period = PagesChild<QGroupBox>(window, "gbStallionInActiveBreeding");
    auto* start = PagesChild<QDateEdit>(window, "dtpBreedingPeriodStart");
    auto* end = PagesChild<QDateEdit>(window, "dtpBreedingPeriodEnd");
    ASSERT_TRUE(box && period && start && end);

    // Ticked without stored dates: today and tomorrow, stored; unticked: both emptied.
    copy.SelectedBreedingPeriodStart = QDate();
    copy.SelectedBreedingPeriodEnd = QDate();
    if (box->isChecked())
        box->click();
    EXPECT_TRUE(period->isHidden());
    box->click();
    EXPECT_FALSE(period->isHidden());
    // The defaults are the clock's today and the day after, for example the 1st and the 2nd.
    EXPECT_EQ(copy.SelectedBreedingPeriodStart, ClockToday());
    EXPECT_EQ(copy.SelectedBreedingPeriodEnd, ClockToday().addDays(1));
    EXPECT_EQ(start->date(), ClockToday());
    EXPECT_EQ(end->date(), ClockToday().addDays(1));
    SaveShot(*window, QStringLiteral("horse-stallion-period"));
    box->click();
    EXPECT_TRUE(period->isHidden());
    EXPECT_FALSE(copy.SelectedBreedingPeriodStart.isValid());
    EXPECT_FALSE(copy.SelectedBreedingPeriodEnd.isValid());
    // Stored dates are shown as they are.
    copy.SelectedBreedingPeriodStart = QDate(2026, 2, 1);
    copy.SelectedBreedingPeriodEnd = QDate(2026, 6, 30);
    box->click();
    EXPECT_EQ(start->date(), QDate(2026, 2, 1));
    EXPECT_EQ(end->date(), QDate(2026, 6, 30));

    // The picture page: the user's picture opened by the desktop and read again; a name
    // that leads out of the image folder, or the default drawing, does nothing.
    auto* edit = PagesChild<QPushButton>(window, "btnEditUserHorseImage");
    auto* reload = PagesChild<QPushButton>(window, "btnReloadUserHorseImage");
    auto* picture = PagesChild<QLabel>(window, "imgHorseMain");
    ASSERT_TRUE(edit && reload && picture);
    EXPECT_FALSE(edit->text().isEmpty());
    EXPECT_FALSE(reload->text().isEmpty());
    edit->click();
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(star)});
    // The label is cleared first, so a pixmap after reload proves the file was read again.
    picture->clear();
    reload->click();
    EXPECT_FALSE(picture->pixmap().isNull());
    // The name "../Star.png" resolves to the copy outside the image folder, so edit must refuse
    // it.
    copy.SelectedHorseImageFileName = QStringLiteral("../") + QFileInfo(outside).fileName();
    ASSERT_TRUE(QFile::exists(QDir(images).filePath(copy.SelectedHorseImageFileName)));
    edit->click();
    // With the default drawing as source, even a valid name inside the image folder must not be
    // opened.
    copy.SelectedImageFileType = hiCaveHorse;
    copy.SelectedHorseImageFileName = QStringLiteral("Star.png");
    edit->click();
    // Only the first, valid edit reached the desktop.
    EXPECT_EQ(desktop.Opened.size(), 1);
    picture->clear();
    reload->click();
    // For the default drawing, reload loads no user picture, so the cleared label stays empty.
    EXPECT_TRUE(picture->pixmap().isNull());
}

} // namespace
