#pragma once
// A file's bytes read in place: the file mapped into memory, its pages shared with the
// system's file cache rather than copied into new memory, and given back as they are read,
// so that reading a large file does not hold it; read whole when it cannot be mapped.

#include <QByteArray>
#include <QFile>
#include <QString>

class TMappedFile {
public:
    TMappedFile() = default;
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    // False when the file cannot be opened.
    bool Open(const QString& FileName);
    // Valid while the object lives (a copy keeps only a view of a mapped file).
    const QByteArray& Bytes() const { return FBytes; }
    bool Mapped() const { return FMapped; }
    // The open file's descriptor.
    int Handle() const { return FFile.handle(); }

    // Gives the pages wholly inside [From, To) back to the system: the bytes stay where they
    // are and come again from the file cache when next read.
    void Release(qsizetype From, qsizetype To) const;
    void ReleaseAll() const { Release(0, FBytes.size()); }

private:
    QFile FFile;
    bool FMapped = false;
    QByteArray FBytes;
};
