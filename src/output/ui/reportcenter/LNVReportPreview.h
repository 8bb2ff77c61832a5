#pragma once
// The preview of one report of the report center: an HTML page in a browser view or a
// picture, with print, save, zoom and reload.

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QWebEngineView;

class TfrmLNVReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLNVReportPreview(QWidget* parent = nullptr);

    // Hides the picture and shows Html in the browser.
    void ShowHtml(const QString& Html);
    // Hides the browser and shows a copy of Picture.
    void ShowPng(const QImage& Picture);
    // The file name (without folder) the save dialog proposes.
    void SetProposedFileName(const QString& FileName) { FProposedFileName = FileName; }

    // The picture is shown (else the browser).
    bool PictureShown() const;
    QString HtmlToShow() const { return FHtmlToShow; }
    QImage Picture() const { return FPicture; }

    void btnPrintClick();
    void btnSaveClick();
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnReloadClick();

    QWidget* paButtons = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnZoomIn = nullptr;
    QPushButton* btnZoomOut = nullptr;
    QPushButton* btnReload = nullptr;
    QWebEngineView* EdgeBrowser1 = nullptr;
    QScrollArea* sbImage = nullptr;
    QLabel* Image1 = nullptr;

private:
    void ZoomPicture(bool Larger);

    QString FHtmlToShow;
    QImage FPicture;
    QString FProposedFileName;
};
