#pragma once
// What the program asks of the desktop: which program is the default handler of a MIME
// type or URL scheme, what a desktop entry names and runs, and opening a file, folder or
// address with the desktop's program for it. The program uses the real desktop; tests
// install a fake.

#include <QString>
#include <QStringList>
#include <QUrl>

struct TDesktopEntry {
    bool Found = false;        // the entry's file was found and read
    QString Name;              // its Name
    QString Exec;              // its Exec line
    bool ProgramFound = false; // the program of Exec is installed
};

class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;
    // The desktop entry id ("thunderbird.desktop") of the default handler of MimeType
    // ("x-scheme-handler/mailto", "message/rfc822"); empty when none is registered or
    // the query cannot run.
    virtual QString QueryDefaultHandler(const QString& MimeType) = 0;
    // The desktop entry of that id.
    virtual TDesktopEntry FindDesktopEntry(const QString& EntryId) = 0;
    // Opens an address or a local file with the desktop's program; false when the
    // desktop refused.
    virtual bool OpenUrl(const QUrl& Url) = 0;
};

// The real desktop: xdg-mime (5 s time-out), the applications folders, QDesktopServices.
class TXdgDesktopServices final : public IDesktopServices {
public:
    QString QueryDefaultHandler(const QString& MimeType) override;
    TDesktopEntry FindDesktopEntry(const QString& EntryId) override;
    bool OpenUrl(const QUrl& Url) override;
};

// The installed desktop (never null).
IDesktopServices& DesktopServices();
// Installs Services (not owned); nullptr restores the real desktop. Answers the one
// installed before (null for the real desktop).
IDesktopServices* SetDesktopServices(IDesktopServices* Services);

// Opens Folder in the desktop's file manager (through the installed desktop); false
// when the desktop refused.
bool OpenFolderInFileManager(const QString& Folder);
