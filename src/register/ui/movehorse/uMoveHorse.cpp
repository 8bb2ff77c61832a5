#include "uMoveHorse.h"

#include "foundation/translation/HorseConst.h"
#include "register/seams/IStableRegister.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uWholeSave.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int KPictureWidth = 203;
constexpr int KPictureHeight = 152;

// The picture the dialog shows when the horse has none: the program's default horse
// picture, else a plain frame.
QPixmap DesignedPicture()
{
    QPixmap picture(DefaultHorsePicture(TPreferences::BreedImagesFolder()));
    if (!picture.isNull())
        return picture;
    QPixmap plain(KPictureWidth, KPictureHeight);
    plain.fill(QColor(0xEE, 0xEE, 0xEE));
    QPainter painter(&plain);
    painter.setPen(QColor(0xB0, 0xB0, 0xB0));
    painter.drawRect(0, 0, KPictureWidth - 1, KPictureHeight - 1);
    return plain;
}

QPixmap Fitted(const QPixmap& Picture)
{
    return Picture.scaled(KPictureWidth, KPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TfrmMoveHorse::TfrmMoveHorse(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMoveHorse"));
    resize(448, 441);

    paSelection = new QWidget(this);
    paSelection->setFixedWidth(219);
    imgHorse = new QLabel(paSelection);
    imgHorse->setFixedSize(KPictureWidth, KPictureHeight);
    imgHorse->setAlignment(Qt::AlignCenter);
    imgHorse->setFrameShape(QFrame::StyledPanel);
    imgHorse->setPixmap(Fitted(DesignedPicture()));
    lblHorse = new QLabel(paSelection);
    lblHorse->setWordWrap(true);
    rgCopyMode = new QGroupBox(paSelection);
    rbMove = new QRadioButton(rgCopyMode);
    rbCopy = new QRadioButton(rgCopyMode);
    rbMove->setChecked(true);
    auto* modeLayout = new QVBoxLayout(rgCopyMode);
    modeLayout->addWidget(rbMove);
    modeLayout->addWidget(rbCopy);
    auto* selectionLayout = new QVBoxLayout(paSelection);
    selectionLayout->setContentsMargins(8, 8, 8, 8);
    selectionLayout->addWidget(imgHorse);
    selectionLayout->addWidget(lblHorse);
    selectionLayout->addWidget(rgCopyMode);
    selectionLayout->addStretch();

    paStables = new QWidget(this);
    paStableHeader = new QLabel(paStables);
    paStableHeader->setFixedHeight(32);
    paStableHeader->setIndent(6);
    paStableHeader->setAutoFillBackground(true);
    QPalette header = paStableHeader->palette();
    header.setColor(QPalette::Window, QColor(0xDD, 0xE6, 0xF0));
    paStableHeader->setPalette(header);
    lbStableNames = new QListWidget(paStables);
    lbStableNames->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* stablesLayout = new QVBoxLayout(paStables);
    stablesLayout->setContentsMargins(0, 8, 8, 8);
    stablesLayout->addWidget(paStableHeader);
    stablesLayout->addWidget(lbStableNames);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(paSelection);
    layout->addWidget(paStables, 1);

    // A double-click or Return on an entry (the list's activation).
    connect(lbStableNames, &QListWidget::itemActivated, this, [this] { lbStableNamesDblClick(); });
}

void TfrmMoveHorse::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

QString TfrmMoveHorse::HorsePictureFile(const THorse& Horse)
{
    const QString name = Horse.Data.ImageFileName;
    if (name.isEmpty())
        return QString();
    if (QFileInfo(name).isAbsolute() && QFileInfo(name).isFile())
        return name;
    // A path of another system or a bare name: its file name in the user's images folder.
    QString fileName = name;
    fileName.replace(u'\\', u'/');
    fileName = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    return FindFileIgnoringCase(TPreferences::UserDataImageFolder(), fileName);
}

void TfrmMoveHorse::FormShow()
{
    if (!MoveHorse)
        return;
    const QString move = TranslateText(QStringLiteral("MoveTxt"));
    const QString horse = TranslateText(QStringLiteral("HorseTxt"));
    const QString stable = TranslateText(QStringLiteral("StableTxt"));
    setWindowTitle(move + u' ' + MoveHorse->Name());
    paStableHeader->setText(stable + QStringLiteral(": ") + TranslateText(QStringLiteral("DblClickToSelectTxt")));

    const QString pictureFile = HorsePictureFile(*MoveHorse);
    if (!pictureFile.isEmpty()) {
        const QPixmap picture(pictureFile);
        if (!picture.isNull())
            imgHorse->setPixmap(Fitted(picture));
    }

    lblHorse->setText(TranslateText(QStringLiteral("MoveFromTxt")) + u' ' + stable + QStringLiteral(": ")
                      + MoveHorse->StableName());
    rgCopyMode->setTitle(TranslateText(QStringLiteral("CopyModeTxt")));
    rbMove->setText(move + u' ' + horse);
    rbCopy->setText(TranslateText(QStringLiteral("CopyAndInsertTxt")) + u' ' + horse);
    rbMove->setChecked(true);

    lbStableNames->clear();
    QStringList names;
    StableRegister().GetStableNames(names);
    lbStableNames->addItems(names);
}

void TfrmMoveHorse::lbStableNamesDblClick()
{
    const QListWidgetItem* item = lbStableNames->currentItem();
    if (!item || !MoveHorse)
        return;
    StableName = item->text();
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNoCancel, TranslateText(QStringLiteral("MoveTxt")) + u' ' + MoveHorse->Name(),
                           TranslateText(QStringLiteral("RecipientTxt")) + QStringLiteral(": ") + StableName);
    if (answer == TDialogAnswer::Cancel) {
        reject();
        return;
    }
    if (answer != TDialogAnswer::Yes)
        return;
    TStable* target = StableRegister().GetStable(StableName);
    if (!target)
        return;
    Stable = target;
    CarryOut(*target);
}

void TfrmMoveHorse::CarryOut(TStable& Target)
{
    const bool moving = rbMove->isChecked();
    TStable* own = MoveHorse->OwnerStablePtr;
    if (moving && &Target == own) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("MoveIntoOwnStableTxt")));
        return;
    }
    // A move takes the horse as its window shows it; a copy leaves out what the original's
    // open window can still decline.
    if (moving && TakeAndCloseHorseWindow)
        TakeAndCloseHorseWindow(MoveHorse);
    const QString fileName = TPreferences::TempFolder() + QStringLiteral("CopyHorse.xml");
    try {
        SaveHorseFileAsStored(*MoveHorse, fileName);
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(e.Message());
        return;
    }
    // The copy in the target and, for a move, the original's delete: one save when both are done.
    const TCommitScope commit(moving ? QStringLiteral("MoveHorse ") : QStringLiteral("CopyHorse "));
    // The original goes only once the target holds the horse.
    if (!Target.ImportHorse(fileName) || !moving || !own)
        return;
    THorse* original = MoveHorse;
    MoveHorse = nullptr;
    StableRegister().DeleteHorseByNode(original, own);
    accept();
}
