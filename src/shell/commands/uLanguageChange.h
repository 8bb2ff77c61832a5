#pragma once
// A change of the user-interface language without a window: the country becomes the
// active one of every organizer of names, and the tree's generated node names follow.

class TMainTreeServices;

// Makes Country the active country of the translations, the horse enumeration names,
// the nutrients, the feed-type names and the user's treatment names; renames the user-feed
// list (node and list) and gives every stable feed-list node the text
// "FeedListTxt" + "_" + its stable's node text.
void ApplyLanguageCountry(int Country, TMainTreeServices& Tree);
