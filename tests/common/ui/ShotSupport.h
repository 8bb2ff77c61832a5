#pragma once
// Saves a picture of a window into $LYNVALE_SHOT_DIR (when set) for looking at it.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

inline void SaveShot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Layouts as the user would see them: the pending layout requests applied first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
