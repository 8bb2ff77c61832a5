#pragma once
// What a command commits at once (what it sends to the server, a rename, a move) is in
// UserData.xml before the command ends. The command holds a TCommitScope while it runs: the
// server mirror tells it each change the server took (ServerTookChange), and the command calls
// Commit() for a change that no window can decline, made with or without the server. At the
// end of the outermost scope UserData.xml is saved once, through the register's whole save, so
// what an open window has not stored stays out of it.

#include <QString>

class TCommitScope {
public:
    explicit TCommitScope(const QString& Origin);
    // The outermost scope saves when something was committed; a failure is told by the save.
    ~TCommitScope();
    TCommitScope(const TCommitScope&) = delete;
    TCommitScope& operator=(const TCommitScope&) = delete;

    // The command changed the register in a way no open window can decline.
    void Commit();

private:
    bool FOutermost;
};

// How a change the server took is saved when no command's scope is open.
enum class TUnscopedSave {
    Now,      // the save routine, at once
    Soon,     // a registration while a window opens: saved after it, out of the user's way
    ByCaller, // the caller saves once its own change is made
};

// The server took a change of the register's objects (a create, an update, a delete, a move).
// Under a command's scope it is saved at the scope's end; otherwise as Unscoped says.
void ServerTookChange(const QString& Origin, TUnscopedSave Unscoped);
