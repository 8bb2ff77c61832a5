#include "ShellDesktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TOpenFolderHook& Hook()
{
    static TOpenFolderHook hook;
    return hook;
}
}

bool OpenFolderInFileManager(const QString& Folder)
{
    if (Hook())
        return Hook()(Folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Folder));
}

void SetOpenFolderHook(TOpenFolderHook NewHook) { Hook() = std::move(NewHook); }
