#include "uWebViewHelper.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/uHtmlView.h"
#include "output/ui/web/frmWebPrintPreview.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

constexpr int KDefaultConverterTimeoutMs = 60000;

struct TConverterSettings {
    QString ImageProgram;
    int TimeoutMs = KDefaultConverterTimeoutMs;
    QStringList LastArguments;
    TSaveFileNameFunc SaveFileName;
    TOpenFileNameFunc OpenFileName;
    TPrintDialogFunc PrintDialog;
};

TConverterSettings& Settings()
{
    static TConverterSettings settings;
    static const bool resetRegistered = RegisterProgramStateReset([] { settings = TConverterSettings(); });
    (void)resetRegistered;
    return settings;
}

const QByteArray KUtf8Bom("\xEF\xBB\xBF");

QString PdfStyle()
{
    return QStringLiteral("<style>body, table, td, th, div, span, p { font-family: Arial, sans-serif; }</style>");
}

QString PngStyle() { return QStringLiteral("<style>body, * { font-family: Arial, sans-serif !important; }</style>"); }

QString DefaultSaveFileName(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultSuffix, const QString& initialFolder, const QString& fileName)
{
    QFileDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setDirectory(initialFolder);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList DefaultOpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                                 const QString& initialFolder, bool multiple)
{
    QFileDialog dialog(parent, title, initialFolder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                          const QString& initialFolder, bool multiple)
{
    QStringList files = Settings().OpenFileName ? Settings().OpenFileName(parent, title, filter, initialFolder, multiple)
                                                : DefaultOpenFileNames(parent, title, filter, initialFolder, multiple);
    if (!multiple && files.size() > 1)
        files = files.mid(0, 1);
    return files;
}

// True when Bytes hold a PNG picture that can be read.
bool IsReadablePng(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return !reader.read().isNull();
}

void SaveHtmlFile(const QString& fileName, const QString& html)
{
    SaveFileAtomicallyOrRaise(fileName, KUtf8Bom + html.toUtf8());
}

} // namespace

void SetWkHtmlToImageProgram(const QString& program) { Settings().ImageProgram = program; }
void SetConverterTimeoutMs(int milliseconds) { Settings().TimeoutMs = milliseconds; }
QStringList LastImageConverterArguments() { return Settings().LastArguments; }
void SetSaveFileNameFunc(TSaveFileNameFunc func) { Settings().SaveFileName = std::move(func); }

void SetOpenFileNameFunc(TOpenFileNameFunc func) { Settings().OpenFileName = std::move(func); }

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& filter, const QString& initialFolder)
{
    const QStringList files = OpenFileNames(parent, title, filter, initialFolder, false);
    return files.isEmpty() ? QString() : files.constFirst();
}

QStringList AskOpenFileNames(QWidget* parent, const QString& title, const QString& filter,
                             const QString& initialFolder)
{
    return OpenFileNames(parent, title, filter, initialFolder, true);
}

void SetPrintDialogFunc(TPrintDialogFunc func) { Settings().PrintDialog = std::move(func); }

bool AskPrinter(QPrinter* printer, QWidget* parent)
{
    if (Settings().PrintDialog)
        return Settings().PrintDialog(printer, parent);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintBrowserPage(QWebEngineView* browser)
{
    if (!browser)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    return AskPrinter(&printer, browser) && PrintWebBrowserTo(browser, &printer);
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& filter, const QString& defaultSuffix,
                        const QString& initialFolder, const QString& fileName)
{
    if (Settings().SaveFileName)
        return Settings().SaveFileName(parent, title, filter, defaultSuffix, initialFolder, fileName);
    return DefaultSaveFileName(parent, title, filter, defaultSuffix, initialFolder, fileName);
}

QString AskSaveFileName(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                        const QString& initialFolder, const QString& fileName)
{
    return AskSaveFileName(parent, QString(), filter, defaultSuffix, initialFolder, fileName);
}

void TWebViewHelper::ShowHtmlInBrowser(QWebEngineView* browser, const QString& html)
{
    if (browser)
        ::ShowHtmlInBrowser(browser, html);
}

void TWebViewHelper::NavigateToUrl(QWebEngineView* browser, const QString& url)
{
    if (browser)
        browser->setUrl(QUrl(url));
}

void TWebViewHelper::NavigateToUrl(IHtmlView* view, const QString& url)
{
    if (view)
        view->LoadUrl(QUrl(url));
}

void TWebViewHelper::NavigateToLocalHtml(QWebEngineView* browser, const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw ELynvaleException(T("FileNotFoundTxt") + QStringLiteral(": ") + fileName);
    NavigateToUrl(browser, QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

void TWebViewHelper::SaveHtmlToPdf_External(const QString& html, const QString& pdfFileName)
{
    const QString target = QFileInfo(pdfFileName).absoluteFilePath();
    QWebEngineView view;
    view.resize(1024, 768);
    ::ShowHtmlInBrowser(&view, PdfStyle() + html);
    const QByteArray pdf = BrowserPageAsPdf(
        &view, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter));
    if (pdf.isEmpty() || !SaveFileAtomically(target, pdf))
        throw ELynvaleException(T("PdfNotCreatedTxt"));
}

void TWebViewHelper::SaveHtmlToPng_External(const QString& html, const QString& pngFileName)
{
    const QString program = WkHtmlToImagePath();
    if (program.isEmpty())
        throw ELynvaleException(T("ProgramNotFoundTxt").arg(QStringLiteral("wkhtmltoimage")));

    // The converter reads a private copy of the page and writes into a private folder, so
    // that only a picture made by this run reaches the target.
    const QString tempFolder = TPreferences::TempFolder();
    QTemporaryFile input(QDir(tempFolder).filePath(QStringLiteral("XXXXXXXX.html")));
    if (!input.open() || input.write(KUtf8Bom + (PngStyle() + html).toUtf8()) < 0 || !input.flush())
        throw ELynvaleException(T("ProgramCouldNotStartTxt").arg(QStringLiteral("wkhtmltoimage")));
    input.close();
    QTemporaryDir outputFolder(QDir(tempFolder).filePath(QStringLiteral("png-XXXXXX")));
    if (!outputFolder.isValid())
        throw ELynvaleException(T("ProgramCouldNotStartTxt").arg(QStringLiteral("wkhtmltoimage")));
    const QString output = outputFolder.filePath(QStringLiteral("page.png"));

    const QString inputPath = QFileInfo(input.fileName()).absoluteFilePath();
    const QStringList arguments{QStringLiteral("--quality"),
                                QStringLiteral("100"),
                                QStringLiteral("--allow"),
                                QFileInfo(inputPath).absolutePath(),
                                QStringLiteral("--allow"),
                                QDir(TPreferences::UserReportsFolder()).absolutePath(),
                                QStringLiteral("--format"),
                                QStringLiteral("png"),
                                QUrl::fromLocalFile(inputPath).toString(),
                                output};
    Settings().LastArguments = arguments;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted())
        throw ELynvaleException(T("ProgramCouldNotStartTxt").arg(QStringLiteral("wkhtmltoimage")));
    if (!process.waitForFinished(Settings().TimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw ELynvaleException(TranslateText(QStringLiteral("ConverterTimedOutTxt")));
    }
    // The exit code is not trusted: the converter reports blocked resources with 1 and still
    // writes the picture.
    QFile picture(output);
    const QByteArray bytes = picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    if (!IsReadablePng(bytes) || !SaveFileAtomically(QFileInfo(pngFileName).absoluteFilePath(), bytes))
        throw ELynvaleException(TranslateText(QStringLiteral("PngNotCreatedTxt")));
}

QMenu* TWebViewHelper::ShowPrintMenu(QWidget* owner, QWidget* button, QWebEngineView* browser, const QString& html,
                                     const QString& defaultFolder, const QString& defaultFilename)
{
    auto* menu = new QMenu(owner);
    if (!owner)
        menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWebEngineView> menuBrowser(browser);
    const auto savedMessage = [](const QString& fileName) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FileTxt")) + QLatin1Char(' ')
                                   + TranslateTextLowerFirst(QStringLiteral("SavedToTxt")) + QStringLiteral("\r\n")
                                   + fileName);
    };
    menu->addAction(TranslateText(QStringLiteral("PrintTxt")), menu, [menuBrowser] {
        if (menuBrowser)
            PrintBrowserPage(menuBrowser);
    });
    menu->addAction(TranslateText(QStringLiteral("SaveAsTxt")) + QStringLiteral(" HTML ")
                        + TranslateNoun(QStringLiteral("FileTxt")) + QStringLiteral("..."),
                    menu, [owner, html, defaultFolder, defaultFilename, savedMessage] {
                        const QString fileName = AskSaveFileName(owner, QStringLiteral("HTML files (*.html)"),
                                                                 QStringLiteral("html"), defaultFolder, defaultFilename);
                        if (fileName.isEmpty())
                            return;
                        try {
                            SaveHtmlFile(fileName, html);
                            savedMessage(fileName);
                        } catch (const ELynvaleException& error) {
                            UserNotifier().ShowMessage(error.Message());
                        }
                    });
    menu->addAction(TranslateText(QStringLiteral("SaveAsTxt")) + QLatin1Char(' ')
                        + TranslateNoun(QStringLiteral("ImageTxt")) + QStringLiteral(" (.png)..."),
                    menu, [owner, html, defaultFolder, defaultFilename, savedMessage] {
                        const QString fileName = AskSaveFileName(owner, QStringLiteral("PNG files (*.png)"),
                                                                 QStringLiteral("png"), defaultFolder, defaultFilename);
                        if (fileName.isEmpty())
                            return;
                        try {
                            SaveHtmlToPng_External(html, fileName);
                            savedMessage(fileName);
                        } catch (const ELynvaleException& error) {
                            UserNotifier().ShowMessage(error.Message());
                        }
                    });
    if (button)
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    return menu;
}

TfrmWebPrintPreview* TWebViewHelper::ShowPrintPreview(const QString& html)
{
    auto* preview = new TfrmWebPrintPreview();
    preview->resize(900, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        preview->move(area.center() - QPoint(450, 350));
    }
    preview->LoadHTML(html);
    preview->show();
    return preview;
}

QString TWebViewHelper::AppRoot()
{
    QString root = QCoreApplication::applicationDirPath();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString TWebViewHelper::WkHtmlToImagePath()
{
    if (!Settings().ImageProgram.isEmpty())
        return QFileInfo(Settings().ImageProgram).isExecutable() ? Settings().ImageProgram : QString();
    const QString local = AppRoot() + QStringLiteral("wkhtmltoimage");
    if (QFileInfo(local).isExecutable() && QFileInfo(local).isFile())
        return local;
    return QStandardPaths::findExecutable(QStringLiteral("wkhtmltoimage"));
}
