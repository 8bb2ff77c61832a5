#pragma once
// Puts the program's documents and public-documents folders (and so the data root, the
// override file and the shared data folder) into a temporary folder for one test, and
// clears the root-folder override; everything is restored when it goes out of scope.

#include "foundation/settings/PreferencesObj.h"

#include <QDir>
#include <QTemporaryDir>

class TTempDataRoot {
public:
    TTempDataRoot()
    {
        FDocuments = FDir.path() + QStringLiteral("/Documents");
        FPublicDocuments = FDir.path() + QStringLiteral("/Public");
        QDir().mkpath(FDocuments);
        QDir().mkpath(FPublicDocuments);
        TPreferences::SetSpecialFolderOverrides(FDocuments, FPublicDocuments);
        SetRootOverrideActive(false);
        SetRootOverrideFolder(QString());
    }
    ~TTempDataRoot()
    {
        TPreferences::ClearSpecialFolderOverrides();
        SetRootOverrideActive(false);
        SetRootOverrideFolder(QString());
    }
    TTempDataRoot(const TTempDataRoot&) = delete;
    TTempDataRoot& operator=(const TTempDataRoot&) = delete;

    bool IsValid() const { return FDir.isValid(); }
    // The temporary folder itself, the documents folder and the public documents folder
    // (no final "/").
    QString Path() const { return FDir.path(); }
    QString Documents() const { return FDocuments; }
    QString PublicDocuments() const { return FPublicDocuments; }
    // The default data root, <Documents>/Lynvale3/.
    QString DefaultRoot() const { return FDocuments + QStringLiteral("/Lynvale3/"); }

private:
    QTemporaryDir FDir;
    QString FDocuments;
    QString FPublicDocuments;
};
