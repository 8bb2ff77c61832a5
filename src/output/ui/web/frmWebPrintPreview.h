#pragma once
// The print preview of one HTML report: print, save as PDF, HTML or PNG, close.

#include <QString>
#include <QWidget>

class QPushButton;
class QWebEngineView;

class TfrmWebPrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWebPrintPreview(QWidget* parent = nullptr);

    // Shows Html in the preview's browser.
    void LoadHTML(const QString& html);
    // Captions and button layout; the save dialogs start in the temp folder with "Temp".
    void FormShow();
    // As FormShow, with the given folder and file name for the save dialogs.
    void FormShow(const QString& outputFolder, const QString& outputFileName);

    void btnPrintClick();
    void btnSavePdfClick();
    void btnSaveHtmlClick();
    void btnSavePNGClick();
    void btnCloseClick();

    // The names the save buttons write to, from the name chosen in the dialog.
    static QString PdfTargetName(const QString& chosen);
    static QString HtmlTargetName(const QString& chosen);
    static QString PngTargetName(const QString& chosen);
    // FileName with its extension replaced by Extension (with the point).
    static QString ChangeFileExt(const QString& fileName, const QString& extension);

    QString Html() const { return FHtml; }
    QString OutputFolder() const { return FOutputFolder; }
    QString OutputFileName() const { return FOutputFileName; }

    QWidget* paControls = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnSavePDF = nullptr;
    QPushButton* btnSaveHTML = nullptr;
    QPushButton* btnSavePNG = nullptr;
    QPushButton* btnClose = nullptr;
    QWebEngineView* EdgePreview = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptionsAndLayout();

    QString FHtml;
    QString FOutputFolder;
    QString FOutputFileName;
    bool FOutputGiven = false;
};
