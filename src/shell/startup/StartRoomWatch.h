#pragma once
// A start on a disk without room ends in one message. From the first phase of the start
// to the end of the second (before the user works), the first save that fails for lack of
// room shows the message and ends the program (exit code 1): nothing more is written or
// asked, and the user's files stay as they were. While the user works, a failed save is
// told as any other and the program goes on.

#include <QString>

// The message: the disk that holds Folder is full, the user's data is as it was left,
// make room on it and start Lynvale again. In the language of the translations when they
// hold it, else built in: Norwegian for the start country 47, English otherwise.
QString DiskFullMessage(const QString& Folder);
// The folder that message names for a save of FileName that found no room: the data root
// when the file lies in it, else the file's own folder.
QString DiskFullFolderOf(const QString& FileName);

// Starts and ends the watch. A save without room on another thread than the window's is
// told at the next EndStartIfOutOfRoom or when the watch ends.
void BeginStartRoomWatch();
void EndStartRoomWatch();
// Tells a lack of room met on another thread, on this (the window's) thread. True when
// the watch has told its message and asked for the program's end: when that end returns
// (tests), the start runs no later step.
bool EndStartIfOutOfRoom();
