#pragma once
// The overview's controls for the files a web horse came with: the attachment picker,
// the PDF reports and the import of the attached feed analyses. What they decide lives
// in register/horsepages (uWebHorseAttachments).

#include <QObject>
#include <QStringList>

class IHorseWindow;
class QFrame;
class QPushButton;
class QWidget;

class THorseAttachments : public QObject {
    Q_OBJECT
public:
    // Builds paWebControls into the overview's shortcut buttons (RapidButtons).
    THorseAttachments(IHorseWindow& HorseWindow, QWidget* RapidButtons);

    void Retranslate();
    // The files the diary's Lines name (plain names in the image and feed-analysis folders)
    // become the horse's attachments; the buttons follow what there is.
    void FindWebHorseFiles(const QStringList& DiaryLines);
    void btnShowWebHorseFilesClick();
    void btnShowPDFFilesClick();
    void btnEnterFeedXMLClick();

private:
    // Opens Path with the desktop when it is a file inside the image or analysis folder.
    bool OpenAttachment(const QString& Path);

    IHorseWindow& Window;
    QFrame* paWebControls = nullptr;
    QPushButton* btnShowWebHorseFiles = nullptr;
    QPushButton* btnShowPDFFiles = nullptr;
    QPushButton* btnEnterFeedXML = nullptr;
};
