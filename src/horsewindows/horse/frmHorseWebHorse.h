#pragma once
// The overview's controls for the files a web horse came with: the attachment picker,
// the PDF reports and the import of the attached feed analyses.

#include <QObject>

class QFrame;
class QPushButton;
class QWidget;
class TfrmHorse;

class THorseAttachments : public QObject {
    Q_OBJECT
public:
    // Builds paWebControls into the overview's shortcut buttons (RapidButtons).
    THorseAttachments(TfrmHorse& Window, QWidget* RapidButtons);

    void Oversett();
    // The files the diary names (plain names in the image and feed-analysis folders)
    // become the horse's attachments; the buttons follow what there is.
    void FindWebHorseFiles();
    void btnShowWebHorseFilesClick();
    void btnShowPDFFilesClick();
    void btnEnterFeedXMLClick();

    QFrame* paWebControls = nullptr;
    QPushButton* btnShowWebHorseFiles = nullptr;
    QPushButton* btnShowPDFFiles = nullptr;
    QPushButton* btnEnterFeedXML = nullptr;

private:
    // Opens Path with the desktop when it is a file inside the image or analysis folder.
    bool OpenAttachment(const QString& Path);

    TfrmHorse& FWindow;
};
