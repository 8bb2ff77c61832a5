#pragma once
// What the register's whole save (UserData.xml) writes of an object that an open window can
// still answer "No" for (a horse in its horse window, a stable's feed list in its list window):
// that window's last stored version, unless the save is that window's own store. Every save
// of UserData.xml goes through this rule; the crash copy UserData.$$$ and the automatic
// backups write everything as it is in memory.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TFeedList;
class THorse;

// Writes, when an open window holds a change to Horse that it can still decline, that
// window's last stored element of Horse at Indent into sl and answers true; false when it
// wrote nothing.
using TDeclinableHorseWriter = std::function<bool(const THorse& Horse, QStringList& sl, int Indent)>;
// Installs Writer (the horse windows'; empty: none) and returns the one it replaces.
TDeclinableHorseWriter SetDeclinableHorseWriter(TDeclinableHorseWriter Writer);

// While one lives, the register's writing is the whole save and the rule applies.
class TWholeSaveScope {
public:
    TWholeSaveScope();
    ~TWholeSaveScope();
    TWholeSaveScope(const TWholeSaveScope&) = delete;
    TWholeSaveScope& operator=(const TWholeSaveScope&) = delete;
};
bool InWholeSave();

// While one lives, Object (a horse or a feed list) is stored by its own window: the whole
// save writes it as it is, or, for a horse, as OwnLines (its element at indent 0) when given.
class TOwnStoreScope {
public:
    explicit TOwnStoreScope(const void* Object, const QStringList* OwnLines = nullptr);
    ~TOwnStoreScope();
    TOwnStoreScope(const TOwnStoreScope&) = delete;
    TOwnStoreScope& operator=(const TOwnStoreScope&) = delete;
};

// Horse's element at Indent as the save under way writes it.
void WriteHorseAsSaved(const THorse& Horse, QStringList& sl, int Indent);
// The copy of a stable's feed list that the save under way writes in its place (its window's
// last stored version); null: the list as it is.
std::unique_ptr<TFeedList> FeedListSavedInPlace(const TFeedList& List);

// ---- a stable's own files ----
// While one lives, a stable's file (ExportImport/<stable>.xml, its export file) is being
// written by the whole save's rule: a horse or the stable's feed list that an open window
// can still decline is written as that window last stored it, with what other windows
// passed on to it (a price, a feed), unless its own window's store is under way.
class TStableFileScope {
public:
    TStableFileScope() = default;
    TStableFileScope(const TStableFileScope&) = delete;
    TStableFileScope& operator=(const TStableFileScope&) = delete;

private:
    TWholeSaveScope FRule;
};
// The horse as the writing under way writes it when that is not the horse as it is: a
// copy of its open window's last stored version; null otherwise.
std::unique_ptr<THorse> HorseSavedInPlace(const THorse& Horse);
// The horse that Lines (its element) hold; null when they cannot be read.
std::unique_ptr<THorse> HorseFromLines(const QStringList& Lines);
// Horse's single-horse file (an export, the file a copy or a move goes through) by that rule:
// the horse as its open window last stored it. Raises ELynvaleException on a failed save.
void SaveHorseFileAsStored(const THorse& Horse, const QString& FileName);
