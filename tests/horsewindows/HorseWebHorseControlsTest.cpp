// The overview's web-horse attachments (files the diary names, opened through the
// desktop only from inside their folders) and the owner kept when the contact editor
// is closed without a contact.
#include "HorsePagesTestSupport.h"

#include "common/ui/ShotSupport.h"

#include "common/RecordingDesktop.h"
#include "common/TestFiles.h"
#include "foundation/ui/frmPickString.h"
#include "horsewindows/horse/frmHorseWebHorse.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class HorseWebHorseControlsTest : public THorsePagesTest {
protected:
    static QString Place(const char* Name, const QString& Folder)
    {
        QDir().mkpath(Folder);
        const QString target = QDir(Folder).filePath(QString::fromLatin1(Name));
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(FixturePath(QStringLiteral("webhorse/") + QString::fromLatin1(Name)), target));
        return target;
    }
    // Picks Line in the attachment picker once it is shown.
    static void PickLater(const QString& Line, bool* Seen)
    {
        QTimer::singleShot(50, [Line, Seen] {
            if (auto* dialog = qobject_cast<TfrmPickFromStringList*>(QApplication::activeModalWidget())) {
                *Seen = true;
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
    const QString scan = Place("Scan.pdf", analyses);
    const QString teeth = Place("Teeth.pdf", analyses);
    Place("Oats-analysis.xml", analyses);
    const QString star = Place("Star.png", images);
    QFile diary(FixturePath(QStringLiteral("webhorse/diary.txt")));
    ASSERT_TRUE(diary.open(QIODevice::ReadOnly));
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Webby")));
    h.DiaryRTF() = diary.readAll();
    TRecordingDesktop desktop;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseAttachments& web = *window->Attachments();
    ASSERT_TRUE(h.WebHorseFileNames);
    EXPECT_EQ(h.WebHorseFileNames->size(), 4) << h.WebHorseFileNames->join(u'\n').toStdString();
    EXPECT_TRUE(web.paWebControls->isVisibleTo(window));
    EXPECT_TRUE(web.btnShowPDFFiles->isVisibleTo(window));
    EXPECT_TRUE(web.btnEnterFeedXML->isVisibleTo(window));
    EXPECT_TRUE(web.btnShowWebHorseFiles->isEnabled());
    SaveShot(*window, QStringLiteral("horse-overview-attachments"));

    // Two reports: the count, then both opened.
    web.btnShowPDFFiles->click();
    EXPECT_EQ(PagesNotifier.Messages, QStringList{QStringLiteral("2 ") + PagesText("ReportsTxt") + u' ' +
                                                  TranslateTextLowerFirst(QStringLiteral("AvailableTxt"))});
    EXPECT_EQ(desktop.Opened, (QList<QUrl>{QUrl::fromLocalFile(scan), QUrl::fromLocalFile(teeth)}));
    // One gone: the other still opens, the missing one is listed.
    ASSERT_TRUE(QFile::remove(teeth));
    desktop.Opened.clear();
    PagesNotifier.Messages.clear();
    web.btnShowPDFFiles->click();
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(scan)});
    ASSERT_EQ(PagesNotifier.Messages.size(), 2);
    EXPECT_EQ(PagesNotifier.Messages.last(), PagesText("FileNotFoundTxt") + QStringLiteral(":\r\n") + teeth);

    // The picker: a header line is no file; a picture line opens.
    desktop.Opened.clear();
    PagesNotifier.Messages.clear();
    bool seen = false;
    PickLater(PagesText("HorseImageTxt"), &seen);
    web.btnShowWebHorseFiles->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_EQ(PagesNotifier.Messages, QStringList{PagesText("InformationTxt") + u' ' +
                                                  TranslateTextLowerFirst(QStringLiteral("NotFoundTxt"))});
    seen = false;
    PickLater(star, &seen);
    web.btnShowWebHorseFiles->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl::fromLocalFile(star)});
    // A path outside the folders typed into the picker is never opened.
    seen = false;
    PickLater(FixturePath(QStringLiteral("webhorse/Scan.pdf")), &seen);
    web.btnShowWebHorseFiles->click();
    EXPECT_EQ(desktop.Opened.size(), 1);
}

TEST_F(HorseWebHorseControlsTest, HorseWithoutAttachmentsShowsNoControls)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Plain")));
    h.DiaryRTF() = QByteArray("Scan.pdf\r\nsee Scan.pdf\r\n");
    TRecordingDesktop desktop;
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    THorseAttachments& web = *window->Attachments();
    EXPECT_FALSE(web.paWebControls->isVisibleTo(window));
    EXPECT_FALSE(web.btnShowWebHorseFiles->isEnabled());
    web.btnShowPDFFilesClick();
    web.btnEnterFeedXMLClick();
    EXPECT_TRUE(desktop.Opened.isEmpty());
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
}

TEST_F(HorseWebHorseControlsTest, ContactEditorClosedWithoutAContactKeepsTheOwner)
{
    QStringList edited;
    SetContactEditor([&edited](const QString& Name) -> TContact* {
        edited << Name;
        return nullptr;
    });
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Owned")));
    h.HorseOwner = QStringLiteral("Ann");
    TfrmHorse* window = PagesOpen(h);
    ASSERT_TRUE(window);
    window->ShowMainPage(QStringLiteral("tsHorseProperties"));
    auto* owner = PagesChild<QLineEdit>(window, "edHorseOwner");
    ASSERT_TRUE(owner);
    owner->setText(QStringLiteral("Nobody known"));
    PagesNotifier.Answers << TDialogAnswer::Yes;
    QTest::keyClick(owner, Qt::Key_Return);
    EXPECT_EQ(edited, QStringList{QStringLiteral("Nobody known")});
    EXPECT_EQ(h.HorseOwner, QStringLiteral("Ann"));
    EXPECT_EQ(owner->text(), QStringLiteral("Ann"));
    SetContactEditor({});
}

} // namespace
