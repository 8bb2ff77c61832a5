#pragma once
// The diary page's commands without its widgets: what the diary editor and the three notes
// hold stored into the horse. Each tells the views (a horse change of What Diary) when the
// stored text changed.

#include <QByteArray>
#include <QString>

class THorse;

// The diary as the editor stores it (Rich) and as plain text.
void StoreHorseDiary(THorse& Horse, const QByteArray& Rich, const QString& Plain);

// The three notes beside the diary.
enum THorseNote { hnDescription, hnOwnerInformation, hnCondition };
// Note's stored text (UTF-8).
QByteArray& HorseNoteStream(THorse& Horse, THorseNote Note);
void StoreHorseNote(THorse& Horse, THorseNote Note, const QByteArray& Text);
