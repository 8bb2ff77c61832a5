#pragma once
// The whole program started for the benchmarks, main window offscreen: the entry's steps up
// to the splash, then Start pressed, every modal box answered at once as a user would.
#include "BenchBoxCloser.h"
#include "BenchOffline.h"
#include "BenchRegister.h"

#include "app/program/LynvaleMain.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/settings/UserAccount.h"
#include "register/stable/uUserData.h"
#include "shell/startup/uStartupSequence.h"
#include "shell/ui/splash/frmSplash.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <memory>

namespace bench {

// The register in the user's stable collection written to UserData.xml (the collection
// left empty), the sample offline copies and an offline feed collection in the data root,
// the account of the sample user, addresses on a closed port.
inline void PrepareProgramDataRoot()
{
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    TRegister::Clear();
    PrepareOfflineStart();
    QFile::copy(QStringLiteral(LYNVALE_SOURCE_DIR "/tests/fixtures/userdata/UserAccount.xml"), UserAccountFileName());
}

// The program started and its second phase run up to the filled tree (every message of
// that phase going to Silent); null when it did not start.
inline std::unique_ptr<TLynvaleProgram> StartProgramToFilledTree(IUserNotifier& Silent)
{
    SetProgramEndHook([](int) {});
    auto program = std::make_unique<TLynvaleProgram>();
    program->ShowMessage = [](const QString&) {};
    program->MakeSequence = [] {
        auto sequence = std::make_unique<TStartupSequence>();
        sequence->LocaleId = [] { return 1044; };
        return sequence;
    };
    if (!program->Start())
        return nullptr;
    SetUserNotifier(&Silent);
    program->Splash->lblStartDblClick();
    return program;
}

} // namespace bench
