#pragma once
// How a feed list tells the register's change notifier that it changed: the list's own
// edits call FeedListChanged, and the notifier (a library above) installs the hook that
// passes it on to the views. Without a hook nothing happens.

#include <functional>

class TFeedList;

// List's entries, amounts, prices or name changed.
void FeedListChanged(TFeedList* List);
// The hook FeedListChanged calls; an empty one removes it.
void SetFeedListChangeHook(std::function<void(TFeedList*)> Hook);
