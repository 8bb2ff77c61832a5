#include "uInputDate.h"
#include "foundation/core/ProgramState.h"

#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

TfrmInputDate::TfrmInputDate(QWidget* parent)
    : QDialog(parent)
{
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setStyleSheet(QStringLiteral("color: red;"));
    Panel1->setMinimumHeight(24);
    dtpDate = new TDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(GFormatSettings().ShortDateFormat);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(dtpDate, &QDateEdit::dateChanged, this, &TfrmInputDate::DateChanged);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInputDate::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout* buttons = RightAlignedButtonRow({btnOK, btnCancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(dtpDate);
    layout->addLayout(buttons);
    // As wide as the caller's title needs (set before each showing).
    FTitleRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addItem(FTitleRoom);
}

QDate TfrmInputDate::Date() const { return dtpDate->date(); }
void TfrmInputDate::SetDate(const QDate& date) { dtpDate->setDate(date); }

bool TfrmInputDate::DateInFuture() const { return dtpDate->date() > ClockToday(); }

void TfrmInputDate::showEvent(QShowEvent* event)
{
    const QString date = LowerFirst(TranslateText(QStringLiteral("DateTxt")));
    FWarningText = TranslateText(QStringLiteral("IllegalTxt")) + u' ' + date + QStringLiteral(" (") + date
                   + QStringLiteral(" > ") + QLocale::c().toString(ClockToday(), GFormatSettings().ShortDateFormat)
                   + u')';
    Panel1->clear();
    btnOK->setText(TranslateText(QStringLiteral("ReadyTxt")));
    btnCancel->setText(TranslateText(QStringLiteral("CancelTxt")));
    FTitleRoom->changeSize(windowTitle().isEmpty() ? 0 : TitleWidth(*this), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout()->invalidate();
    adjustSize();
    QDialog::showEvent(event);
}

void TfrmInputDate::DateChanged() { Panel1->setText(DateInFuture() ? FWarningText : QString()); }

void TfrmInputDate::OkClicked()
{
    if (DateInFuture()) {
        Panel1->setText(FWarningText);
        return;
    }
    accept();
}

TfrmInputDate* frmInputDate()
{
    static QPointer<TfrmInputDate> instance;
    static const bool resetRegistered = RegisterProgramStateReset([] { delete instance.data(); });
    (void)resetRegistered;
    if (!instance) {
        instance = new TfrmInputDate();
        qAddPostRoutine([] { delete instance.data(); });
    }
    return instance;
}

void FollowShownDateForm(const QString& OldFormat)
{
    const QString now = GFormatSettings().ShortDateFormat;
    if (now == OldFormat)
        return;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* box = qobject_cast<QDateEdit*>(widget); box && box->displayFormat() == OldFormat)
            box->setDisplayFormat(now);
}
