#include "frmLynvaleDownload.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/settings/PreferencesObj.h"

#include <QDialogButtonBox>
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
    // OK takes the update; Cancel or the close box leaves it.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setContentsMargins(8, 0, 8, 8);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmLynvaleDownload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(T("UpdateToNextVersionTxt"));
    Browser->load(QUrl(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("opener.html"))));
}
