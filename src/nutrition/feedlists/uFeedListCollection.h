#pragma once
// Named feed lists kept together under their names; the program keeps one such
// collection for the user's quick feed lists (UserFeedListCollection.xml in the feeds
// folder).
//
// The collection shares its lists (std::shared_ptr): removing or replacing a list only
// drops the collection's reference, so a list that a stable or a window still holds
// stays valid, and nothing leaks when the collection goes.
//
// The file: UTF-8 without byte-order mark; the declaration, a blank and a CR alone; the
// FeedListCollection element at indent 2 with one FeedList element per list, each line
// followed by CR LF.

#include <QDomNode>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TFeedList;
class TFeedSortItem;

// The program's feed sort dictionary (feed ID to its sort item; owns the items), which
// the feed tree builder fills through BuildFeedSortDict.
std::map<int, std::unique_ptr<TFeedSortItem>>& GFeedSortDict();
// Rebuilds GFeedSortDict from FeedList: one item (ID, type, name, feed group) per entry
// whose feed the working collection's catalogue knows; the previous items go.
void BuildFeedSortDict(const TFeedList& FeedList);

class TFeedListCollection {
public:
    TFeedListCollection() = default;
    ~TFeedListCollection() = default;
    TFeedListCollection(const TFeedListCollection&) = delete;
    TFeedListCollection& operator=(const TFeedListCollection&) = delete;

    // The file name without folder ("UserFeedListCollection.xml" for the quick lists).
    QString CollFileName() const { return FCollFilename; }
    void SetCollFileName(const QString& Value) { FCollFilename = Value; }

    // The collection's current list or null.
    std::shared_ptr<TFeedList> ActiveFeedList() const { return FActiveFeedList; }
    // ActiveFeedList := the collection's list stored under Value's name; null when
    // there is none (or Value is null).
    void SetActiveFeedList(const TFeedList* Value);

    // Stores FeedList under its current FeedListName; a list stored under that name is
    // taken out first. A null list is ignored.
    void AddFeedList(std::shared_ptr<TFeedList> FeedList);
    // Takes the list of that name out, when present.
    void RemoveFeedList(const QString& FeedListName);
    // The list of that name (names compared exactly, letter case counts); null when absent.
    std::shared_ptr<TFeedList> GetFeedList(const QString& FeedListName) const;
    bool HasFeedList(const QString& FeedListName) const;
    int Count() const { return static_cast<int>(FFeedListDictionary.size()); }
    void Clear();
    // Appends the names of all lists, sorted alphabetically without regard to case
    // (sl is not cleared).
    void GetFeedListNameList(QStringList& sl) const;
    // TargetList gets the named list's feeds and prices, zero amounts, no meals and no
    // selection (every entry of the source is selected on the way). Nothing happens
    // when TargetList is null or the name is unknown.
    void GetFeedListCopy(const QString& FeedListName, TFeedList* TargetList) const;

    // Writes the file (through SaveFileAtomically); failure raises ELynvaleException.
    void Savetofile(const QString& FileName) const;
    // Adds the lists of a file whose document element is "FeedListCollection"; another
    // document element changes nothing. A missing or damaged file raises
    // ELynvaleException with the file name and the parser's message.
    void LoadFromFile(const QString& FileName);
    // The program's read of its quick-list file: a missing file loads nothing. A file that
    // does not parse or whose document element is not FeedListCollection is damaged: it
    // is renamed to a free "_Error" name, the damaged-file message is shown and the
    // collection stays empty (KeepsDamagedFileAside). A list or value that cannot be read
    // (TakeOutUnreadableFeedListValues; a list whose reading raises) is left out, the
    // untouched file copied to a free "_Error" name and all of them told in one message.
    void LoadQuickListFile(const QString& FileName);
    // Whether the last LoadQuickListFile set a damaged file aside and the collection is
    // still empty: saving it then would put an empty collection in the file's place.
    bool KeepsDamagedFileAside() const { return FDamagedAtLoad && Count() == 0; }
    // Indent + "<FeedListCollection>", every list's FeedList element at Indent + 2 in
    // name order, Indent + "</FeedListCollection>".
    void FeedListCollectionAsXML(QStringList& Sl, int Indent) const;
    // From the first child named "FeedList" through the following "FeedList" siblings:
    // a new list read from each and added (a later list replaces an earlier one of the
    // same name). The lists carry no kind flag but the mix flag.
    void LoadFromXMLNode(const QDomNode& FeedListCollectionNode);
    // The element at indent 0, lines ended by CR LF.
    QString FeedListCollectionAsXMLString() const;
    // "FeedListCollection", "Count = " + Count, then the sorted names; lines ended by
    // CR LF.
    QString Testreport() const;

private:
    QString FCollFilename;
    bool FDamagedAtLoad = false;
    std::shared_ptr<TFeedList> FActiveFeedList;
    std::map<QString, std::shared_ptr<TFeedList>> FFeedListDictionary;
};
