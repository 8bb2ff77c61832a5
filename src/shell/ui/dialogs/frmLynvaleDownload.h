#pragma once
// The program update page: the resource host's "opener.html" in a web view.

#include <QDialog>

class QDialogButtonBox;
class QWebEngineView;

class TfrmLynvaleDownload : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLynvaleDownload(QWidget* parent = nullptr);
    QWebEngineView* Browser = nullptr;
    QDialogButtonBox* Buttons = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
