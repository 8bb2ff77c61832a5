#pragma once
// Opening a folder in the desktop's file manager. Tests install a fake hook.

#include <QString>

#include <functional>

using TOpenFolderHook = std::function<bool(const QString& Folder)>;

// Opens Folder in the file manager; false when the desktop refused.
bool OpenFolderInFileManager(const QString& Folder);
// Installs Hook; an empty hook restores the desktop.
void SetOpenFolderHook(TOpenFolderHook Hook);
