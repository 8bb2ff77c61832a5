#pragma once
// A desktop that answers default-handler queries and desktop-entry look-ups from tables
// and records what it was asked to open, so tests run without a desktop. Installs itself
// while it lives and puts back the desktop installed before.

#include "output/mail/uDesktopServices.h"

#include <QList>
#include <QMap>
#include <QUrl>

class TRecordingDesktop : public IDesktopServices {
public:
    TRecordingDesktop() : FPrevious(SetDesktopServices(this)) {}
    ~TRecordingDesktop() override { SetDesktopServices(FPrevious); }
    TRecordingDesktop(const TRecordingDesktop&) = delete;
    TRecordingDesktop& operator=(const TRecordingDesktop&) = delete;

    QString QueryDefaultHandler(const QString& MimeType) override
    {
        Queries << MimeType;
        return Handlers.value(MimeType);
    }
    TDesktopEntry FindDesktopEntry(const QString& EntryId) override { return Entries.value(EntryId); }
    bool OpenUrl(const QUrl& Url) override
    {
        Opened << Url;
        return OpenSucceeds;
    }

    // Sets the mailto handler (and the draft handler when Drafts) to EntryId, with an
    // entry named Name whose program is or is not installed.
    void SetMailHandler(const QString& EntryId, const QString& Name, bool Drafts, bool EntryFound = true,
                        bool ProgramFound = true)
    {
        Handlers[QStringLiteral("x-scheme-handler/mailto")] = EntryId;
        if (Drafts)
            Handlers[QStringLiteral("message/rfc822")] = EntryId;
        if (EntryFound)
            Entries[EntryId] = TDesktopEntry{true, Name, Name.toLower() + QStringLiteral(" %u"), ProgramFound};
    }

    QMap<QString, QString> Handlers;     // MIME type -> desktop entry id
    QMap<QString, TDesktopEntry> Entries; // desktop entry id -> entry
    QStringList Queries;
    QList<QUrl> Opened;
    bool OpenSucceeds = true;

private:
    IDesktopServices* FPrevious;
};
