/*
 * Keeps one shared depth counter, committed flag and origin for nested commit scopes. Only the
 * outermost scope records its origin and, at its end, saves the user data once if anything inside
 * it committed; inner scopes only count depth. ServerTookChange sets the flag while any scope is
 * open and otherwise saves as its caller asks.
 */
#include "uCommitScope.h"

#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserDataSaveSoon.h"

#include <exception>

namespace {

struct TCommitState {
    int Depth = 0;
    bool Committed = false;
    QString Origin;
};

TCommitState& CommitState()
{
    static TCommitState state;
    static const bool registered = RegisterProgramStateReset([] { state = {}; });
    (void)registered;
    return state;
}

} // namespace

// FOutermost is taken from the depth before the increment, so the first scope opened is the
// outermost and clears any leftover flag.
TCommitScope::TCommitScope(const QString& Origin) : FOutermost(CommitState().Depth == 0)
{
    TCommitState& state = CommitState();
    if (FOutermost) {
        state.Committed = false;
        state.Origin = Origin;
    }
    ++state.Depth;
}

TCommitScope::~TCommitScope()
{
    TCommitState& state = CommitState();
    --state.Depth;
    if (!FOutermost || !state.Committed)
        return;
    // The flag is cleared before saving, so a failed save is not repeated by a later scope; a save
    // error is shown to the user and does not leave the destructor.
    state.Committed = false;
    try {
        GStableCollection().SaveUserData(state.Origin);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("CouldNotSaveUserDataTxt")));
    }
}

void TCommitScope::Commit() { CommitState().Committed = true; }

void ServerTookChange(const QString& Origin, TUnscopedSave Unscoped)
{
    if (CommitState().Depth > 0) {
        CommitState().Committed = true;
        return;
    }
    switch (Unscoped) {
    case TUnscopedSave::Now:
        GStableCollection().SaveUserData(Origin);
        break;
    case TUnscopedSave::Soon:
        SaveUserDataSoon(Origin);
        break;
    case TUnscopedSave::ByCaller:
        break;
    }
}
