/*
 * Builds the picture page of the properties tab and keeps the shown picture in step with the
 * properties model's working copy. The constructor lays the picture label over a row of five
 * buttons and ties each button, and a double-click on the picture, to a handler. Each handler
 * changes the copy's picture name and kind (a user's picture, the breed's, or hiCaveHorse after
 * removal) and then calls ShowPicture, which reads the picture through ReadHorsePicture and scales
 * it into the label. Retranslate must run after construction, since the buttons get their captions
 * only there.
 */
#include "HorsePicturePanel.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "output/mail/uDesktopServices.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseImageFiles.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uWebHorseAttachments.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

// The panel is a QObject child of Tab, so it is deleted with the page; Window and Model are held
// by reference and must outlive it.
THorsePicturePanel::THorsePicturePanel(IHorseWindow& HorseWindow, THorsePropertiesModel& Model, QWidget* Tab)
    : QObject(Tab), Window(HorseWindow), FModel(Model)
{
    auto* v = new QVBoxLayout(Tab);
    imgHorseMain = NewNamed<QLabel>(Tab, "imgHorseMain");
    imgHorseMain->setAlignment(Qt::AlignCenter);
    // eventFilter below turns a double-click on the picture into the same import as the import
    // button.
    imgHorseMain->installEventFilter(this);
    v->addWidget(imgHorseMain, 1);
    auto* row = new QHBoxLayout;
    // NewButtons stores each new button through the given member address, so the connects below
    // find them filled; the buttons go into row in this order, and the stretch after them keeps
    // them at the left.
    NewButtons(Tab, {{&btnImportUserImage, "btnImportUserImage"}, {&btnRemoveImage, "btnRemoveImage"},
                     {&btnUseDefaultBreedImage, "btnUseDefaultBreedImage"},
                     {&btnReloadUserHorseImage, "btnReloadUserHorseImage"},
                     {&btnEditUserHorseImage, "btnEditUserHorseImage"}},
               row);
    row->addStretch(1);
    v->addLayout(row);
    connect(btnImportUserImage, &QPushButton::clicked, this, [this] { actLoadUserImageExecute(); });
    connect(btnRemoveImage, &QPushButton::clicked, this, [this] { actRemoveCurrentImageExecute(); });
    connect(btnUseDefaultBreedImage, &QPushButton::clicked, this, [this] { btnUseDefaultBreedImageClick(); });
    connect(btnReloadUserHorseImage, &QPushButton::clicked, this, [this] { btnReloadUserHorseImageClick(); });
    connect(btnEditUserHorseImage, &QPushButton::clicked, this, [this] { btnEditUserHorseImageClick(); });
}

void THorsePicturePanel::Retranslate()
{
    // Captions are joined from translated words, and SetCaption shows any "&" in them literally.
    SetCaption(btnImportUserImage, T("ImportTxt") + u' ' + TLower("UserImageTxt"));
    SetCaption(btnRemoveImage, T("RemoveTxt") + u' ' + TLower("ImageTxt"));
    SetCaption(btnUseDefaultBreedImage, T("BreedTxt") + QStringLiteral(": ") + TLower("ImageTxt"));
    SetCaption(btnReloadUserHorseImage, T("UpdateTxt") + u' ' + TranslateNoun(QStringLiteral("HorseImageTxt")));
    SetCaption(btnEditUserHorseImage, T("EditTxt") + u' ' + TranslateNoun(QStringLiteral("HorseImageTxt")));
}

bool THorsePicturePanel::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == imgHorseMain && Event->type() == QEvent::MouseButtonDblClick)
        actLoadUserImageExecute();
    // The event is always passed on, so the double-click is seen but not consumed.
    return QObject::eventFilter(Watched, Event);
}

void THorsePicturePanel::ShowPicture()
{
    const THorsePropertyCopy& c = FModel.Copy;
    QString error;
    const QImage image = ReadHorsePicture(c.SelectedImageFileType, c.SelectedHorseImageFileName, &error);
    // An error means the file could not be read: the user is told and the label keeps whatever it
    // showed before. A null picture without an error also returns here and leaves the label
    // untouched.
    if (!error.isEmpty()) {
        UserNotifier().ShowMessage(error);
        return;
    }
    if (image.isNull())
        return;
    // The target is at least 200x150. Example: a 120x400 label gives 200x400, and a 400x300
    // picture kept in aspect scales by 0.5 to 200x150.
    imgHorseMain->setPixmap(QPixmap::fromImage(image).scaled(imgHorseMain->size().expandedTo(QSize(200, 150)),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void THorsePicturePanel::OpenUserPicture()
{
    OpenUserHorsePicture(FModel.Copy.SelectedImageFileType, FModel.Copy.SelectedHorseImageFileName);
}

void THorsePicturePanel::actLoadUserImageExecute()
{
    const QString source = AskOpenFileName(
        Window.DialogParent(), T("HorseImageTxt"),
        QStringLiteral("Image files (*.jpg *.jpeg *.png *.bmp *.JPG *.JPEG *.PNG *.BMP)"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // An empty name means the dialog was cancelled, and the copy is left as it was.
    if (source.isEmpty())
        return;
    THorsePropertyCopy& c = FModel.Copy;
    // The current name is handed on only when the copy already holds a user's picture; for a breed
    // picture or none, a null string is passed.
    const QString current = c.SelectedImageFileType == hiUserHorse ? c.SelectedHorseImageFileName : QString();
    const TStoredPicture stored = StoreUserHorsePicture(source, FModel.Horse().Name(), current);
    if (!stored.Stored) {
        UserNotifier().ShowMessage(stored.Error);
        return;
    }
    // The copy changes only after the store succeeded, so a failed import leaves the former choice
    // in place.
    c.SelectedHorseImageFileName = stored.Name;
    c.SelectedImageFileType = hiUserHorse;
    ShowPicture();
}

void THorsePicturePanel::actRemoveCurrentImageExecute()
{
    FModel.Copy.SelectedHorseImageFileName.clear();
    FModel.Copy.SelectedImageFileType = hiCaveHorse;
    // The label is cleared here because ShowPicture leaves it untouched when it gets a null
    // picture.
    imgHorseMain->clear();
    ShowPicture();
}

void THorsePicturePanel::btnUseDefaultBreedImageClick()
{
    THorsePropertyCopy& c = FModel.Copy;
    const QString file = BreedHorsePictureFile(c.SelectedBreed);
    // Without a file for the breed, the kind falls back to hiCaveHorse while the old name stays in
    // the copy.
    if (!file.isEmpty()) {
        c.SelectedHorseImageFileName = file;
        c.SelectedImageFileType = hiBreedHorse;
    } else {
        c.SelectedImageFileType = hiCaveHorse;
        UserNotifier().ShowMessage(T("ImageTxt") + u' ' + TLower("MissingTxt"));
    }
    ShowPicture();
}

void THorsePicturePanel::btnReloadUserHorseImageClick()
{
    // With no picture chosen (hiCaveHorse), reload does nothing.
    if (FModel.Copy.SelectedImageFileType != hiCaveHorse)
        ShowPicture();
}

void THorsePicturePanel::btnEditUserHorseImageClick()
{
    if (FModel.Copy.SelectedImageFileType == hiCaveHorse)
        return;
    const QString path = UserImageFileToEdit(FModel.Copy.SelectedHorseImageFileName, TPreferences::UserDataImageFolder());
    // An empty path from UserImageFileToEdit opens nothing.
    if (!path.isEmpty())
        DesktopServices().OpenUrl(QUrl::fromLocalFile(path));
}
