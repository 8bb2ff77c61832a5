#pragma once
// A change made to a horse's ration from outside its window (a price passed on from a
// feed list). The ration takes it; while the horse's window is open, the taker the horse
// windows install gives it to the window's last saved version as well, so that the
// window's "No" keeps it and a window changed by nothing else closes without a question.
// Without a taker only the ration changes.

#include <functional>

class TFeedList;
class THorse;

using TRationChange = std::function<void(TFeedList&)>;
using THorseRationTaker = std::function<void(THorse&, const TRationChange&)>;

// Horse's ration takes Change (through the installed taker, when there is one).
void HorseRationTakesChange(THorse& Horse, const TRationChange& Change);
// Installs Taker (empty: none) and returns the one it replaces.
THorseRationTaker SetHorseRationTaker(THorseRationTaker Taker);
