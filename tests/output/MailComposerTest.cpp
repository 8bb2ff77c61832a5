// The window-free parts of the mail window: the mailto body, the pictures of a report
// made attachable, and today's ration files of one horse.
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "common/TempDataRoot.h"
#include "foundation/text/TextFileCodec.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "output/horsemail/uMailComposer.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(MailComposerTest, MailtoBodyHoldsTheNamesThatAreThere)
{
    struct TCase {
        const char* Name;
        const char* Title;
        const char* Expected;
    } cases[] = {
        {"Star", "E-mail", "Star\r\nE-mail\r\n\r\n"},
        {"", "E-mail", "E-mail\r\n\r\n"},
        {"Star", "", "Star\r\n\r\n"},
        {"", "", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BuildMailToBody(c.Name, c.Title), QString::fromUtf8(c.Expected)) << c.Name << "|" << c.Title;
}

TEST(MailComposerTest, AttachmentsStaySortedWithoutDuplicates)
{
    QStringList list;
    for (const char* path : {"/b/2.html", "/a/1.html", "/b/2.html", "/c/0.png"})
        AddMailAttachment(list, QString::fromLatin1(path));
    EXPECT_EQ(list, (QStringList{"/a/1.html", "/b/2.html", "/c/0.png"}));
}

class MailPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FReports = TPreferences::UserReportsFolder() + QStringLiteral("Yard/");
        ASSERT_TRUE(QDir().mkpath(FReports));
        ASSERT_TRUE(FOutside.isValid());
    }
    static QString Png(const QString& Path)
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        EXPECT_TRUE(picture.save(Path, "PNG"));
        return QFileInfo(Path).canonicalFilePath();
    }
    static void Write(const QString& Path, const QString& Text)
    {
        ASSERT_TRUE(SaveFileAtomically(Path, QByteArray("\xEF\xBB\xBF") + Text.toUtf8()));
    }

    TTempDataRoot FRoot;
    QTemporaryDir FOutside; // a folder outside the user-reports folder
    QString FReports;
};

TEST_F(MailPicturesTest, OnlyPicturesInTheReportsFolderAreAttached)
{
    const QString inside = Png(FReports + QStringLiteral("13Graph_Star.png"));
    const QString ampersand = Png(FReports + QStringLiteral("A&B.png"));
    const QString outside = Png(FOutside.filePath(QStringLiteral("secret.png")));
    // A link in the reports folder to a picture elsewhere is a picture elsewhere.
    ASSERT_TRUE(QFile::link(outside, FReports + QStringLiteral("link.png")));
    ASSERT_TRUE(QDir().mkpath(FReports + QStringLiteral("sub")));
    const QString relative = Png(FReports + QStringLiteral("sub/rel.png"));

    struct TCase {
        QString Line;
        QString Expected; // the line afterwards
        QString Attached; // the picture attached, or none
    } cases[] = {
        {"<p><img src=\"" + inside + "\" /> text", "<p><img src=\"13Graph_Star.png\" /> text", inside},
        {"<IMG SRC=\"" + HtmlEscape(ampersand) + "\">", "<IMG SRC=\"A&amp;B.png\">", ampersand},
        {"<img src=\"sub/rel.png\">", "<img src=\"rel.png\">", relative},
        {"<img src=\"https://x.test/logo.png\">", "<img src=\"https://x.test/logo.png\">", ""},
        {"<img src=\"" + outside + "\">", "<img src=\"" + outside + "\">", ""},
        {"<img src=\"" + FReports + "link.png\">", "<img src=\"" + FReports + "link.png\">", ""},
        {"<img src=\"" + FReports + "missing.png\">", "<img src=\"" + FReports + "missing.png\">", ""},
        {"<img src=\"" + inside + " alt=x>", "<img src=\"" + inside + " alt=x>", ""},
    };
    for (const TCase& c : cases) {
        const QString report = FReports + QStringLiteral("05Body weight_Star_05032026_00.html");
        Write(report, QStringLiteral("<html>\r\n") + c.Line + QStringLiteral("\r\n</html>\r\n"));
        const QStringList attached = MakeLocalPicturesAttachable(report);
        EXPECT_EQ(attached, c.Attached.isEmpty() ? QStringList() : QStringList{c.Attached}) << c.Line.toStdString();
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + (QStringLiteral("<html>\r\n") + c.Expected
                                                                 + QStringLiteral("\r\n</html>\r\n")).toUtf8())
            << c.Line.toStdString();
    }
    // Two tags on one line, one local and one on the web.
    const QString report = FReports + QStringLiteral("two.html");
    Write(report, "<img src=\"https://x.test/a.png\"><img src=\"" + inside + "\">");
    EXPECT_EQ(MakeLocalPicturesAttachable(report), QStringList{inside});
    EXPECT_EQ(ReadTextFileAutoDetect(report),
              QStringLiteral("<img src=\"https://x.test/a.png\"><img src=\"13Graph_Star.png\">"));
}

TEST(MailComposerTest, TodaysRationsAreThoseOfThisHorseOnly)
{
    TTempDataRoot root;
    GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    TStable stable(QStringLiteral("Yard"));
    THorse* star = nullptr;
    THorse* starlight = nullptr;
    for (const char* name : {"Star", "Starlight"}) {
        auto horse = std::make_unique<THorse>(QString::fromLatin1(name));
        (name == QStringLiteral("Star") ? star : starlight) = horse.get();
        stable.AddHorse(std::move(horse));
    }
    const auto write = [](const QString& Path) { EXPECT_TRUE(SaveFileAtomically(Path, "x")); };
    for (THorse* horse : {star, starlight})
        for (int kind : {9, 3, 8, 1})
            write(PathHorseInfoFileName(*horse, kind));
    // Yesterday's ration of Star.
    write(HorseReportsFolder(*star) + HorseInfoFileName(*star, 9).replace(QStringLiteral("05032026"),
                                                                          QStringLiteral("04032026")));
    EXPECT_EQ(TodaysRationFiles(*star),
              (QStringList{PathHorseInfoFileName(*star, 3), PathHorseInfoFileName(*star, 9)}));
    EXPECT_EQ(TodaysRationFiles(*starlight),
              (QStringList{PathHorseInfoFileName(*starlight, 3), PathHorseInfoFileName(*starlight, 9)}));
}

} // namespace
