#pragma once
// The program's entry: one running program per data root, the seams, the main window
// with its first start-up phase, the splash, and the event loop.

#include "shell/startup/uSingleInstanceGuard.h"

#include <QString>

#include <functional>
#include <memory>

class TStartupSequence;
class TfrmSplash;
class Tmainform;

class TLynvaleProgram {
public:
    TLynvaleProgram();
    ~TLynvaleProgram();
    TLynvaleProgram(const TLynvaleProgram&) = delete;
    TLynvaleProgram& operator=(const TLynvaleProgram&) = delete;

    // The entry's steps up to the splash, on the running application. False when another
    // program holds the data root or its lock cannot be written (no room on its disk, a
    // read-only folder): the one message is shown and nothing else is made.
    bool Start();

    // How the messages of a refused lock are shown (ShowClassicMessage; tests record them).
    std::function<void(const QString&)> ShowMessage;
    // The first phase's sequence (tests prepare it); a plain one when empty.
    std::function<std::unique_ptr<TStartupSequence>()> MakeSequence;

    TSingleInstanceGuard Guard;
    std::unique_ptr<Tmainform> MainForm;
    std::unique_ptr<TfrmSplash> Splash;
};

// Makes the application and runs the program; the process's exit code.
int LynvaleMain(int argc, char** argv);
// Runs the program on the application already made: returns when another program holds
// the data root (0), when its lock cannot be written (1) or when the event loop ends; a
// regular end exits the process.
int RunLynvaleProgram();
