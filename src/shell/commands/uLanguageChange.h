#pragma once
// A change of the user-interface language without a window: the country becomes the
// active one of every organizer of names, and the tree's generated node names follow.

#include <QLocale>
#include <QString>
#include <QStringList>

class TMainTreeServices;

// Makes Country the active country of the translations, the horse enumeration names,
// the nutrients, the feed-type names and the user's treatment names; renames the user-feed
// list (node and list) and gives every stable feed list and its node the text
// "FeedListTxt" + "_" + its stable's name; then ApplyLanguageConventions.
void ApplyLanguageCountry(int Country, TMainTreeServices& Tree);

// The dates shown and Qt's own dialogs (print, page set-up, file choice, standard
// buttons) follow the language of Country.
void ApplyLanguageConventions(int Country);

// The language names of Qt's translation files tried for Language, best first ("nb", "no",
// "nn" for Norwegian Bokmål); none for English, Qt's own language.
QStringList QtTranslationNames(const QLocale& Language);
// Installs Qt's translation of its own texts for Language from Folder (Qt's translation
// folder when empty), replacing the one installed before; the name of the file taken
// ("nn"), empty when none was found (Qt's English then stays).
QString InstallQtTranslation(const QLocale& Language, const QString& Folder = QString());
