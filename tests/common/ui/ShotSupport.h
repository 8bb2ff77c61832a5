#pragma once
// Saves a picture of a window into $LYNVALE_SHOT_DIR (when set) for looking at it.

#include <QDir>
#include <QWidget>

inline void SaveShot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
