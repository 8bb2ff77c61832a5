// Reports shown in a browser view and converted to PDF and PNG files; the print-or-save
// menu.
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"
#include "common/WebTestHelpers.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Because of ASSERT_TRUE, a failed open returns from this helper only; the calling test goes on.
void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A converter stand-in: a shell script, made executable.
QString WriteScript(const QString& folder, const QString& name, const QString& body)
{
    // The helper uses EXPECT_TRUE rather than ASSERT_TRUE because it returns a value. The file
    // gets owner read, write and execute permissions only, so the shebang line lets it run
    // directly.
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Returns the message of an ELynvaleException thrown by action, or an empty string if none is
// thrown. Exceptions of other types are not caught.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ELynvaleException& error) {
        return error.Message();
    }
    return {};
}

const QString KReport = QStringLiteral("<html><body><h1>Ration of Bella</h1><p>Hay 8 kg</p></body></html>");

} // namespace

TEST(WebViewHelper, LocalHtmlFilesLoadAndMissingOnesRaise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWebEngineView view;
    view.resize(600, 400);

    const QString missing = dir.filePath(QStringLiteral("none.html"));
    // A missing file raises "FileNotFoundTxt: <path>" instead of loading an error page.
    EXPECT_EQ(ErrorOf([&] { TWebViewHelper::NavigateToLocalHtml(&view, missing); }),
              T("FileNotFoundTxt") + QStringLiteral(": ") + missing);

    // Blank and "#" are part of the name, not of the address.
    const QString odd = dir.filePath(QStringLiteral("Bella #2 ration.html"));
    WriteFile(odd, "<html><body>Local page of Bella</body></html>");
    // The spy is attached before navigating, so a fast loadFinished cannot be missed.
    QSignalSpy loaded(view.page(), &QWebEnginePage::loadFinished);
    TWebViewHelper::NavigateToLocalHtml(&view, odd);
    ASSERT_TRUE(loaded.wait(30000));
    // The first argument of loadFinished is the success flag.
    EXPECT_TRUE(loaded.constFirst().constFirst().toBool());
    EXPECT_EQ(PageText(view), QStringLiteral("Local page of Bella"));
}

TEST(WebViewHelper, LastTextShownWins)
{
    QWebEngineView view;
    view.resize(600, 400);
    // The second call comes before the first load has finished; the view must end on the second
    // text, not on whichever load finishes last.
    TWebViewHelper::ShowHtmlInBrowser(&view, QStringLiteral("<html><body>first</body></html>"));
    TWebViewHelper::ShowHtmlInBrowser(&view, QStringLiteral("<html><body>second</body></html>"));
    ASSERT_TRUE(WaitForBrowserLoaded(&view));
    EXPECT_EQ(PageText(view), QStringLiteral("second"));
}

TEST(WebViewHelper, PdfHasAPageAndAnUnwritableTargetIsAnError)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("ration.pdf"));
    TWebViewHelper::SaveHtmlToPdf_External(KReport, pdf);
    const QByteArray bytes = ReadFileIfAny(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" followed by anything but "s" counts page objects and leaves out the /Pages
    // tree node. At least one page must be there.
    EXPECT_GE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);

    // A name without folder is written in the current folder.
    const QString current = QDir::currentPath();
    // The current folder is restored right after the call, so later tests do not run inside the
    // temporary folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TWebViewHelper::SaveHtmlToPdf_External(KReport, QStringLiteral("relative.pdf"));
    QDir::setCurrent(current);
    EXPECT_TRUE(ReadFileIfAny(dir.filePath(QStringLiteral("relative.pdf"))).startsWith("%PDF"));

    const QString unwritable = dir.filePath(QStringLiteral("no such folder/ration.pdf"));
    // A target in a missing folder gives PdfNotCreatedTxt and leaves no file.
    EXPECT_EQ(ErrorOf([&] { TWebViewHelper::SaveHtmlToPdf_External(KReport, unwritable); }),
              T("PdfNotCreatedTxt"));
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST(WebViewHelper, PngFromTheRealConverterIsAPicture)
{
    // A missing converter fails this test rather than skipping it.
    if (TWebViewHelper::WkHtmlToImagePath().isEmpty())
        GTEST_FAIL() << "wkhtmltoimage is not installed";
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("ration.png"));
    TWebViewHelper::SaveHtmlToPng_External(KReport, png);
    QImageReader reader(png);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);

    // Local files are reachable only in the page's own folder and the report folder.
    const QStringList arguments = LastImageConverterArguments();
    EXPECT_FALSE(arguments.contains(QStringLiteral("--enable-local-file-access")));
    EXPECT_EQ(arguments.count(QStringLiteral("--allow")), 2);
    EXPECT_TRUE(arguments.contains(QDir(TPreferences::UserReportsFolder()).absolutePath()));
    // The page the converter read is gone.
    EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty());
}

TEST(WebViewHelper, PngConverterFailuresLeaveTheTargetAlone)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("ration.png"));
    const QByteArray older("older picture");

    // A real picture to hand out from the stand-in converters.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString realPng = dir.filePath(QStringLiteral("real.png"));
    ASSERT_TRUE(picture.save(realPng, "PNG"));

    const QString notCreated = TranslateText(QStringLiteral("PngNotCreatedTxt"));
    struct TCase {
        const char* Name;
        QString Body; // the script; its last argument is the picture to write
        QString Error;
    };
    // Shell text that sets out to the last argument. With four arguments, $# is 4 and eval runs
    // out=${4}.
    const QString last = QStringLiteral("eval out=\\${$#}; ");
    // Success is judged by the file, not by the exit code. Exiting 0 with no file, a non-PNG file
    // or an empty file gives PngNotCreatedTxt, while a real PNG with exit 1 counts as written.
    const QList<TCase> cases{
        {"exits 0 without a picture", QStringLiteral("exit 0"), notCreated},
        {"writes no PNG", last + QStringLiteral("echo garbage > \"$out\"; exit 0"), notCreated},
        {"writes an empty file", last + QStringLiteral(": > \"$out\"; exit 0"), notCreated},
        {"picture with exit 1 counts", last + QStringLiteral("cp '") + realPng + QStringLiteral("' \"$out\"; exit 1"),
         QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The target is reset to known bytes on each pass, so an untouched target can be told
        // apart from a written one.
        WriteFile(target, older);
        SetWkHtmlToImageProgram(WriteScript(dir.path(), QStringLiteral("fake.sh"), c.Body));
        EXPECT_EQ(ErrorOf([&] { TWebViewHelper::SaveHtmlToPng_External(KReport, target); }), c.Error);
        // On success the target holds the converter's picture; on failure the older bytes stay.
        if (c.Error.isEmpty())
            EXPECT_EQ(ReadFileIfAny(target), ReadFileIfAny(realPng));
        else
            EXPECT_EQ(ReadFileIfAny(target), older);
    }

    // A missing converter.
    SetWkHtmlToImageProgram(dir.filePath(QStringLiteral("absent")));
    EXPECT_EQ(ErrorOf([&] { TWebViewHelper::SaveHtmlToPng_External(KReport, target); }),
              T("ProgramNotFoundTxt").arg(QStringLiteral("wkhtmltoimage")));
}

TEST(WebViewHelper, HangingConverterIsStoppedAfterTheTimeOut)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    // The script writes its shell PID and then execs sleep, so the recorded PID belongs to the
    // sleeping process.
    SetWkHtmlToImageProgram(
        WriteScript(dir.path(), QStringLiteral("hang.sh"), QStringLiteral("echo $$ > '") + pidFile + "'; exec sleep 60"));
    // A 1 s limit makes the 60 s sleep time out.
    SetConverterTimeoutMs(1000);
    const QString target = dir.filePath(QStringLiteral("ration.png"));
    EXPECT_EQ(ErrorOf([&] { TWebViewHelper::SaveHtmlToPng_External(KReport, target); }),
              TranslateText(QStringLiteral("ConverterTimedOutTxt")));
    EXPECT_FALSE(QFileInfo::exists(target));
    const QByteArray pid = ReadFileIfAny(pidFile).trimmed();
    ASSERT_FALSE(pid.isEmpty());
    // The /proc entry is gone, so the converter process was stopped, not left running.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid)));
}

TEST(WebViewHelper, PrintMenuSavesItsOwnReport)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRecordingNotifier notifier;
    QWidget owner;
    auto* button = new QPushButton(QStringLiteral("Print"), &owner);
    owner.show();
    QStringList asked;
    const QString target = dir.filePath(QStringLiteral("first.html"));
    SetSaveFileNameFunc([&](QWidget*, const QString&, const QString& filter, const QString&, const QString& folder,
                            const QString& fileName) {
        asked << filter + QLatin1Char('|') + folder + QLatin1Char('|') + fileName;
        return target;
    });

    // An ampersand and non-ASCII letters check that the HTML is saved as UTF-8 text unchanged.
    const QString firstHtml = QStringLiteral("<p>Bella & Co – første</p>");
    // Each call builds its own menu, bound to its own HTML, folder and name; triggering the first
    // must save the first page even after the second menu exists.
    QMenu* first = TWebViewHelper::ShowPrintMenu(&owner, button, nullptr, firstHtml, dir.path(), QStringLiteral("Bella"));
    QMenu* second = TWebViewHelper::ShowPrintMenu(&owner, button, nullptr, QStringLiteral("<p>Starlight</p>"),
                                                  dir.path(), QStringLiteral("Starlight"));
    ASSERT_NE(first, second);
    const QList<QAction*> items = first->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), TranslateText(QStringLiteral("PrintTxt")));
    EXPECT_TRUE(items[1]->text().contains(QStringLiteral("HTML")));
    // Items in order: Print, save as HTML, and save as PNG.
    EXPECT_TRUE(items[2]->text().endsWith(QStringLiteral("(.png)...")));

    // Print does nothing here because no browser was passed.
    items[0]->trigger(); // no browser: nothing happens
    items[1]->trigger();
    EXPECT_EQ(ReadFileIfAny(target), QByteArray("\xEF\xBB\xBF") + firstHtml.toUtf8());
    // The dialog was asked once, with the HTML filter, the given folder and the menu's own name.
    EXPECT_EQ(asked, QStringList{QStringLiteral("HTML files (*.html)|") + dir.path() + QStringLiteral("|Bella")});
    ASSERT_EQ(notifier.Messages.size(), 1);
    // The confirmation is "FileTxt ", then CRLF, then the saved path.
    EXPECT_TRUE(notifier.Messages[0].endsWith(QStringLiteral("\r\n") + target));
    EXPECT_TRUE(notifier.Messages[0].startsWith(TranslateText(QStringLiteral("FileTxt")) + QLatin1Char(' ')));
    first->close();
    second->close();
}

TEST(WebViewHelper, PrintMenuShowsConverterErrors)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRecordingNotifier notifier;
    QWidget owner;
    SetWkHtmlToImageProgram(dir.filePath(QStringLiteral("absent")));
    SetSaveFileNameFunc([&](QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("x.png"));
    });
    QMenu* menu = TWebViewHelper::ShowPrintMenu(&owner, nullptr, nullptr, KReport, dir.path(), QStringLiteral("x"));
    // Item 2 is the PNG save. With the converter missing, the error becomes a message and no file
    // is written.
    menu->actions()[2]->trigger();
    EXPECT_EQ(notifier.Messages, QStringList{T("ProgramNotFoundTxt").arg(QStringLiteral("wkhtmltoimage"))});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.png"))));
}

TEST(WebViewHelper, PrintItemPrintsTheMenusPageToTheChosenPrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget owner;
    auto* view = new QWebEngineView(&owner);
    view->resize(600, 400);
    TWebViewHelper::ShowHtmlInBrowser(view, KReport);
    const struct {
        const char* Name;
        bool Accepted;
    } cases[] = {{"printed", true}, {"cancelled", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString pdf = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
        QWidget* askedParent = nullptr;
        // The print dialog must be parented to the view passed to the menu; the case decides
        // whether it is accepted.
        SetPrintDialogFunc([&](QPrinter* printer, QWidget* parent) {
            askedParent = parent;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return c.Accepted;
        });
        QMenu* menu = TWebViewHelper::ShowPrintMenu(&owner, nullptr, view, KReport, dir.path(), QStringLiteral("x"));
        menu->actions()[0]->trigger();
        EXPECT_EQ(askedParent, view);
        const QByteArray bytes = ReadFileIfAny(pdf);
        // Only an accepted dialog produces a PDF, and that PDF has at least one page object.
        EXPECT_EQ(bytes.startsWith("%PDF"), c.Accepted);
        if (c.Accepted) {
            EXPECT_GE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
        }
        menu->close();
    }
}

TEST(WebViewHelper, OpenDialogAsksOnceAndGivesOneFileUnlessSeveralAreAsked)
{
    QList<bool> multiples;
    QStringList titles;
    // Records the multiple-files flag and the title, filter and folder of each call, then always
    // answers two files.
    SetOpenFileNameFunc([&](QWidget*, const QString& title, const QString& filter, const QString& folder, bool multiple) {
        multiples << multiple;
        titles << title + QLatin1Char('|') + filter + QLatin1Char('|') + folder;
        return QStringList{QStringLiteral("/a/one.xml"), QStringLiteral("/a/two.xml")};
    });
    // AskOpenFileName asks for one file and returns the first name the dialog gave;
    // AskOpenFileNames asks for several and returns them all.
    EXPECT_EQ(AskOpenFileName(nullptr, QStringLiteral("Import"), QStringLiteral("XML (*.xml)"), QStringLiteral("/a")),
              QStringLiteral("/a/one.xml"));
    EXPECT_EQ(AskOpenFileNames(nullptr, QStringLiteral("Many"), QStringLiteral("*"), QStringLiteral("/b")).size(), 2);
    EXPECT_EQ(multiples, (QList<bool>{false, true}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Import|XML (*.xml)|/a"), QStringLiteral("Many|*|/b")}));

    SetOpenFileNameFunc([](QWidget*, const QString&, const QString&, const QString&, bool) { return QStringList(); });
    // A dialog that returns no files gives an empty name.
    EXPECT_TRUE(AskOpenFileName(nullptr, {}, {}, {}).isEmpty());
    // The dialog function is reset so later tests do not get this fake.
    SetOpenFileNameFunc({});
}
