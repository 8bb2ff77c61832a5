#pragma once
// The shared image lists of trees and lists: pictures addressed by their number, in a
// 20-pixel and a 40-pixel size. Stables, horses, feed lists, treatment kinds and the
// coloured state dots are drawn by the program; the other pictures are icons of the
// Adwaita theme kept in images/adwaita/ (see its README). A number without a picture of
// its own gives an empty icon.

#include <QIcon>
#include <QImage>
#include <QList>

// Numbers of the tool bars' pictures that no other list number stands for.
constexpr int KImageHelp = 63;
constexpr int KImageSearch = 64;
constexpr int KImageUpdateFeeds = 65;
constexpr int KImagePrepareOffline = 66;
constexpr int KImageWarning = 67;
constexpr int KImageFeedEditor = 68;
constexpr int KImageSettings = 70;
constexpr int KImageLanguage = 74;
constexpr int KImageCloseWindows = 75;
constexpr int KImageExit = 76;

class TdmImageLists {
public:
    TdmImageLists();

    // The lists, one icon per number (empty icons where no picture is drawn).
    QList<QIcon>& ImageList20() { return FList20; }
    QList<QIcon>& ImageList40() { return FList40; }
    // The icon of Index; an empty icon for a number outside the list or without picture.
    QIcon Image20(int Index) const;
    QIcon Image40(int Index) const;
    // Whether Index has a picture of its own.
    static bool HasPicture(int Index);
    // The picture of Index drawn at Size pixels; a null image without picture.
    static QImage DrawPicture(int Index, int Size);

    // The number of entries of each list.
    static constexpr int KImageCount = 102;

private:
    QList<QIcon> FList20;
    QList<QIcon> FList40;
};

// The program's icon (its windows and dialogs show it unless they have their own).
QIcon ProgramIcon();

// The program's image lists, made on first use (needs a GUI application).
TdmImageLists& dmImageLists();

// Puts Image drawn Factor times as wide and high on the clipboard as a 24-bit picture and
// answers it; nothing (a null image) for an empty image or a factor below 1.
QImage EnlargeImagePicture(const QImage& Image, int Factor);
