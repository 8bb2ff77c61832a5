/*
 * Shows a frameless, always-on-top splash with a picture and clickable labels, centred on the
 * primary screen, while the main form is hidden. TClickLabel turns a press, a double click, or
 * Return, Enter or Space into Clicked. The constructor wires the labels to the start, help and
 * close handlers. The handlers act once, guarded by FStarted, and remove the application-wide
 * filter that logs mouse presses while the splash is up. Start and help place the main form from
 * the user preferences and call InitialiserMain2; close ends the program.
 */
#include "frmSplash.h"

#include "register/seams/IProgramWindow.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ShellServices.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/SplashPicture.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <cmath>

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit Clicked();
}

// A double click emits Clicked after the press has already emitted it; the FStarted guard in the
// handlers makes the repeat do nothing.
void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit Clicked();
}

void TClickLabel::keyPressEvent(QKeyEvent* event)
{
    // These keys are accepted so they go no further; any other key is left to QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        emit Clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

namespace {

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the splash size is used, so centring gives 0,0.
    return screen ? screen->size() : QSize(SplashWidth, SplashHeight);
}

QPoint CentredPosition(const QSize& size)
{
    const QSize screen = ScreenSize();
    // Integer halves: a 1920 by 1080 screen and an 800 by 600 size give 560,240.
    return QPoint(screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2);
}

}

TfrmSplash::TfrmSplash(QWidget* MainForm, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FMainForm(MainForm)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(SplashWidth, SplashHeight);
    move(CentredPosition(size()));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::white);
    setPalette(back);

    imgSplash = new QLabel(this);
    imgSplash->setGeometry(rect());
    imgSplash->setScaledContents(true);
    imgSplash->setPixmap(QPixmap::fromImage(LoadSplashPicture(StartedOnline())));

    const auto makeLabel = [this](int pointSize, bool bold) {
        auto* label = new TClickLabel(this);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
        label->setPalette(pal);
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    lblWelcome = makeLabel(15, true);
    lblStart = makeLabel(15, false);
    lblHjelp = makeLabel(16, false);
    lblClose = makeLabel(16, false);
    lblLNVVersion = makeLabel(16, true);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    lblWelcome->setObjectName(QStringLiteral("lblWelcome"));
    lblStart->setObjectName(QStringLiteral("lblStart"));
    lblHjelp->setObjectName(QStringLiteral("lblHjelp"));
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblLNVVersion->setObjectName(QStringLiteral("lblLNVVersion"));

    // The labels start at 3.4/8 of the width; for a width of 800 that is 340.
    const int left = static_cast<int>(std::nearbyint(SplashWidth * 3.4 / 8));
    // The four labels sit at 380, 420, 460 and 500, each 32 high with 8 pixels between.
    int top = 380;
    for (QLabel* label : {lblWelcome, lblStart, lblHjelp, lblClose}) {
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(left, top, 240, 32);
        top += 40;
    }
    lblLNVVersion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLNVVersion->setGeometry(16, 12, 380, 56);
    lblLNVVersion->setText(VersionText());

    // From the keyboard: Tab goes Start, Help, Close; Start has the focus at first.
    for (QLabel* label : {lblStart, lblHjelp, lblClose})
        label->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(lblStart, lblHjelp);
    setTabOrder(lblHjelp, lblClose);
    // Focusing the splash itself puts the focus on Start.
    setFocusProxy(lblStart);
    // Welcome and the version label also start the program, like Start.
    connect(lblWelcome, &TClickLabel::Clicked, this, &TfrmSplash::lblStartDblClick);
    connect(lblStart, &TClickLabel::Clicked, this, &TfrmSplash::lblStartDblClick);
    connect(lblLNVVersion, &TClickLabel::Clicked, this, &TfrmSplash::lblStartDblClick);
    connect(lblHjelp, &TClickLabel::Clicked, this, &TfrmSplash::lblHjelpDblClick);
    connect(lblClose, &TClickLabel::Clicked, this, &TfrmSplash::lblCloseDblClick);

    if (FMainForm)
        FMainForm->hide();
    Oversett();
    // The filter on the application sees events for every object in the program, not only the
    // splash.
    qApp->installEventFilter(this);
}

bool TfrmSplash::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only presses on widgets are logged, naming the widget by object name or else by class, with
    // its window and whether the splash is visible. The base call returns the result, so no event
    // is consumed.
    if ((Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) &&
        Watched->isWidgetType()) {
        const auto* press = static_cast<QMouseEvent*>(Event);
        const auto* widget = static_cast<QWidget*>(Watched);
        const QPoint at = press->globalPosition().toPoint();
        ProgramLog(QStringLiteral("Splash: press at %1,%2 on %3 (%4)%5")
                       .arg(at.x())
                       .arg(at.y())
                       .arg(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                          : widget->objectName(),
                            widget->window() == this ? QStringLiteral("the splash")
                                                     : QStringLiteral("another window"),
                            isVisible() ? QString() : QStringLiteral(", the splash not shown")));
    }
    return QWidget::eventFilter(Watched, Event);
}

QString TfrmSplash::VersionText() const
{
    return QStringLiteral("Lynvale\n") + TranslateText(QStringLiteral("VersionTxt"))
           + QStringLiteral(" 3.50 build 07");
}

void TfrmSplash::Oversett()
{
    lblWelcome->setText(TranslateText(QStringLiteral("WelcomeTxt")));
    lblStart->setText(TranslateText(QStringLiteral("StartProgramTxt")));
    lblHjelp->setText(TranslateText(QStringLiteral("HelpTxt")));
    lblClose->setText(TranslateText(QStringLiteral("CloseTxt")));
    lblLNVVersion->setText(VersionText());
}

void TfrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    lblStart->setFocus(Qt::OtherFocusReason);
    Oversett();
    // Until a start, the main form is put at the splash's centred spot, 10 narrower and 50
    // shorter; after a start this is skipped.
    if (FMainForm && !FStarted)
        FMainForm->setGeometry(QRect(CentredPosition(size()), QSize(width() - 10, height() - 50)));
}

void TfrmSplash::StartMainForm()
{
    if (FMainForm) {
        // The corner is the frame's (its title bar on the screen), the size the client's.
        const QRect placed = MainFormGeometry(ScreenSize(), GUserPreferences());
        FMainForm->resize(placed.size());
        // With a native window the frame's corner is set; before that exists, move is the
        // fallback.
        if (QWindow* window = FMainForm->windowHandle())
            window->setFramePosition(placed.topLeft());
        else
            FMainForm->move(placed.topLeft());
    }
    // Runs even when there is no main form.
    ProgramWindow().InitialiserMain2();
}

void TfrmSplash::lblStartDblClick()
{
    if (FStarted)
        return;
    FStarted = true;
    // Logging stops as soon as a choice is made, before the splash hides.
    qApp->removeEventFilter(this);
    hide();
    StartMainForm();
}

void TfrmSplash::lblHjelpDblClick()
{
    // Without online help the Help label does nothing and the splash stays.
    if (FStarted || !OnlineHelpAvailable())
        return;
    FStarted = true;
    qApp->removeEventFilter(this);
    hide();
    StartMainForm();
    // Help is opened only after the main form has been placed and initialised.
    ProgramWindow().btnStartHelpClick();
}

void TfrmSplash::lblCloseDblClick()
{
    if (FStarted)
        return;
    FStarted = true;
    qApp->removeEventFilter(this);
    hide();
    // Ends the program without ever starting the main form.
    EndProgram(0);
}
