#pragma once
// The properties page's picture page (tsHorseImage): the picture of the working copy and
// the buttons that import the user's own picture, remove it, take the breed's, read it
// again and open it for editing. The files are handled by register/horsepages
// (uHorseImageFiles); the choice is the properties model's copy.

#include <QObject>

class IHorseWindow;
class QLabel;
class QPushButton;
class QWidget;
class THorsePropertiesModel;

class THorsePicturePanel : public QObject {
    Q_OBJECT
public:
    THorsePicturePanel(IHorseWindow& HorseWindow, THorsePropertiesModel& Model, QWidget* Tab);

    void Retranslate();
    // The copy's picture shown (the user told when it cannot be read).
    void ShowPicture();
    // The user's own picture opened with the desktop: only one inside the user's picture
    // folder that reads as a picture.
    void OpenUserPicture();

    // ---- handlers
    void actLoadUserImageExecute();
    void actRemoveCurrentImageExecute();
    void btnUseDefaultBreedImageClick();
    void btnReloadUserHorseImageClick();
    void btnEditUserHorseImageClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    IHorseWindow& Window;
    THorsePropertiesModel& FModel;
    QLabel* imgHorseMain = nullptr;
    QPushButton* btnImportUserImage = nullptr;
    QPushButton* btnRemoveImage = nullptr;
    QPushButton* btnUseDefaultBreedImage = nullptr;
    QPushButton* btnReloadUserHorseImage = nullptr;
    QPushButton* btnEditUserHorseImage = nullptr;
};
