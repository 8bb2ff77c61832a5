#pragma once
// UserData.xml written after the present command and out of the user's way. The server
// registrations that give a stable or a horse its server ID ask for it (opening the window
// of an object the server did not know), so that the window shows first. The text is made a
// few stables at a time while the program waits for the user, and a second thread writes it
// through the save routine: the file is the old one or the new one, whole. A kill in
// between keeps the old file, whose stable and horse the next registration finds again on
// the server by name. A change of the register while the text is made starts it again; a
// save of UserData.xml by any other way takes its place.

#include <QString>

// Asks for the save (several asks, one save). Without a running event loop to come back to
// (start-up, tests) it saves at once.
void SaveUserDataSoon(const QString& Origin);
// Whether a save is asked for and not yet written.
bool UserDataSaveSoonPending();
// Gives up the save asked for: one under way is ended without writing (the file stays as it
// was) and its thread waited for. Every other writer of UserData.xml calls it first.
void CancelUserDataSaveSoon();
// Before a save to FileName: CancelUserDataSaveSoon when that is UserData.xml.
void CancelUserDataSaveSoonBefore(const QString& FileName);
