// The print preview window: captions, button row, save dialogs' proposals and errors.
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "output/ui/web/frmWebPrintPreview.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
} // namespace

TEST(WebPrintPreview, CaptionsAndButtonRow)
{
    TTempDataRoot root;
    // The window comes back with delete-on-close set. QPointer becomes null when the window is
    // deleted, which is how the wait at the end sees that Close destroyed it.
    QPointer<TfrmWebPrintPreview> preview = TWebViewHelper::ShowPrintPreview(QStringLiteral("<p>Bella</p>"));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(preview->size(), QSize(900, 700));
    EXPECT_EQ(preview->Html(), QStringLiteral("<p>Bella</p>"));
    EXPECT_EQ(preview->windowTitle(),
              TranslateText(QStringLiteral("PrintTxt")) + QStringLiteral(": ") + TranslateText(QStringLiteral("PreviewTxt")));
    EXPECT_EQ(preview->btnSavePNG->text(), TranslateText(QStringLiteral("SaveAsTxt")) + QStringLiteral(" Png"));
    // With no folder or name given, the save proposals default to "Temp" in the temp folder.
    EXPECT_EQ(preview->OutputFileName(), QStringLiteral("Temp"));
    EXPECT_EQ(preview->OutputFolder(), TPreferences::TempFolder());

    // Buttons are laid out left to right from x = 5 with 5 px gaps, each as wide as its text plus
    // 20, and centred vertically in paControls. For example, a 40 px caption makes Print span 5 to
    // 65, so the next button starts at 70.
    int expectedLeft = 5;
    for (QPushButton* button : {preview->btnPrint, preview->btnSavePDF, preview->btnSaveHTML, preview->btnSavePNG,
                                preview->btnClose}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->x(), expectedLeft);
        EXPECT_EQ(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->text()) + 20);
        EXPECT_EQ(button->y(), (preview->paControls->height() - button->height()) / 2);
        expectedLeft = button->x() + button->width() + 5;
    }
    preview->btnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.isNull(); }, 5000));
}

TEST(WebPrintPreview, SaveDialogsProposeTempAndErrorsAreMessages)
{
    TTempDataRoot root;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRecordingNotifier notifier;
    QStringList proposals;
    QString answer;
    // Records each proposed file name and answers with whatever answer holds at that moment.
    SetSaveFileNameFunc([&](QWidget*, const QString&, const QString&, const QString&, const QString&, const QString& fileName) {
        proposals << fileName;
        return answer;
    });
    // The converter path does not exist, so the PNG save must fail.
    SetWkHtmlToImageProgram(dir.filePath(QStringLiteral("absent")));
    TfrmWebPrintPreview preview;
    preview.LoadHTML(QStringLiteral("<p>Bella</p>"));
    preview.show();

    answer = dir.filePath(QStringLiteral("Ration.htm"));
    preview.btnSaveHTML->click();
    EXPECT_EQ(ReadFileIfAny(answer), QByteArray("\xEF\xBB\xBF<p>Bella</p>"));
    answer = dir.filePath(QStringLiteral("Ration.png"));
    preview.btnSavePNG->click();
    // An empty answer stands for a cancelled dialog, so nothing is written for the PDF.
    answer = QString(); // cancelled
    preview.btnSavePDF->click();

    // The HTML and PNG proposals carry an extension; the PDF proposal is the bare name.
    EXPECT_EQ(proposals, (QStringList{QStringLiteral("Temp.html"), QStringLiteral("Temp.png"), QStringLiteral("Temp")}));
    // The failed PNG conversion reaches the user as a single message, not an exception. The window
    // stays open and no PNG file is created.
    EXPECT_EQ(notifier.Messages, QStringList{T("ProgramNotFoundTxt").arg(QStringLiteral("wkhtmltoimage"))});
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Ration.png"))));
}

TEST(WebPrintPreview, GivenFolderAndNameAreProposed)
{
    TfrmWebPrintPreview preview;
    // FormShow's folder and name replace the default TempFolder and "Temp".
    preview.FormShow(QStringLiteral("/data/reports"), QStringLiteral("Bella"));
    preview.show();
    EXPECT_EQ(preview.OutputFolder(), QStringLiteral("/data/reports"));
    EXPECT_EQ(preview.OutputFileName(), QStringLiteral("Bella"));
}
