#pragma once
// Formulating a horse's ration without a window: the ration made sure on the server,
// the choice between changing it and starting a new named one (the old one stays on the
// server), feeds that no longer exist removed, and the page to go on with. A new ration
// is named before anything changes, and the old one is emptied only after the server
// took its last state; a ration that already has a server ID is created again only when
// the server's horse came back without it. A changed ration is told to the views.

#include "foundation/translation/uNameConflictForm.h"

#include <QString>
#include <QStringList>

#include <functional>

class THorse;

enum class TRationChoice { Yes, No, Cancel };
// Asks the three-way question: Yes creates a new ration, No changes the current one,
// Cancel (or a closed dialog) stops. Buttons are the three captions in that order.
using TRationChoiceAsker =
    std::function<TRationChoice(const QString& Caption, const QString& Title, const QStringList& Buttons)>;

struct TFormulateRationResult {
    bool Cancelled = false;     // stopped at the question: nothing after the refresh changed
    bool NewRation = false;     // a new named ration was started
    bool NewRationRefused = false; // Yes, but the name was cancelled or the server kept nothing
    int RemovedFeeds = 0;       // feeds that no longer exist, removed
    bool ToAllocation = false;  // go on to the allocation page, else the feed selection
};

TFormulateRationResult FormulateRation(THorse& Horse, const TRationChoiceAsker& AskRationChoice,
                                       const TNameConflictAsker& NameAsker = {});
