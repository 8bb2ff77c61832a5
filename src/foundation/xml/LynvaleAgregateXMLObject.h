#pragma once
// The stored object that is a whole XML document (one file).

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomDocument>
#include <QString>

// An object stored as a whole XML document (one file): the document element
// "Lynvale" with the attribute DataVersion="1", the content below it written by
// the concrete class. Files are UTF-8 without byte-order mark or declaration, lines
// ending in CR LF; files from the Windows program (Windows-1252) are read too.
class TBaseLynvaleAgregateXMLObject : public TBaseLynvaleObject {
public:
    // The object as XML text; Formatted gives one element per line, 2 blanks per level.
    QString ToText(bool Formatted) const;
    // Replaces the content from an XML text. Malformed XML or a document element
    // without a whole-number DataVersion raises ELynvaleException.
    void FromText(const QString& Text);
    // Writes ToText(Formatted) to the file through a temporary file; an existing file
    // is replaced only when the whole text was written. Failure raises ELynvaleException.
    void SaveToFile(const QString& Filename, bool Formatted);
    // Reads the file (byte-order mark, else UTF-8, else Windows-1252) into FromText.
    void LoadFromFile(const QString& Filename);
    // True when the content differs from the one last loaded or saved (always true
    // for an object never loaded or saved).
    bool Changed() const;

protected:
    // Writes the object's content below XMLDocument's document element.
    virtual void DoToXMLDocument(QDomDocument& XMLDocument) const = 0;
    // Reads the object's content from XMLDocument.
    virtual void DoFromXMLDocument(const QDomDocument& XMLDocument, int DataVersion) = 0;

    QString FDataHash;  // the formatted text at the last load or save
};
