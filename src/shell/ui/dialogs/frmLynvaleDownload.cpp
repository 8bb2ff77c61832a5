#include "frmLynvaleDownload.h"

#include "PreferencesObj.h"

#include <QVBoxLayout>
#include <QWebEngineView>

TfrmLynvaleDownload::TfrmLynvaleDownload(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLynvaleDownload"));
    resize(632, 577);
    Browser = new QWebEngineView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
}

void TfrmLynvaleDownload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(QStringLiteral("Update to next Lynvale version..."));
    Browser->load(QUrl(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("opener.html"))));
}
