/*
 * Holds the find-horse window's logic without its widgets: the name lists taken from the tree, a
 * substring filter that ignores case only for a to z, the splitting of a horse entry into horse
 * and stable names, and the opening of the matching tree node. OpenHorseEntry uses SplitHorseEntry
 * to find the stable first and then the horse inside it.
 */
#include "uFindHorseSearch.h"

#include "register/seams/IRegisterSearch.h"
#include "register/seams/IStableRegister.h"
#include "foundation/text/uNameRoutines.h"

QString UpperCaseAsciiOnly(const QString& Text)
{
    QString result = Text;
    for (QChar& c : result)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return result;
}

QStringList FilterSearchList(const QStringList& All, const QString& Text, int MinLength, const QStringList& Shown)
{
    if (Text.size() < MinLength)
        return All;
    const QString wanted = UpperCaseAsciiOnly(Text);
    QStringList matches;
    for (const QString& entry : All)
        if (UpperCaseAsciiOnly(entry).contains(wanted))
            matches << entry;
    // Falling back to Shown leaves the list as it was when a keystroke finds no hit, so it does
    // not go empty.
    return matches.isEmpty() ? Shown : matches;
}

bool SplitHorseEntry(const QString& Entry, QString& HorseName, QString& StableName)
{
    HorseName.clear();
    StableName.clear();
    static const QString open = QStringLiteral("  [");
    // Searching from the end keeps brackets inside the horse name: "Ann [x]  [Home]" splits into
    // "Ann [x]" and "Home".
    const int at = Entry.lastIndexOf(open);
    if (at < 0 || !Entry.endsWith(u']'))
        return false;
    const int from = at + open.size();
    HorseName = Entry.left(at).trimmed();
    // From is the first character after "  ["; the length leaves out the closing "]".
    StableName = Entry.mid(from, Entry.size() - 1 - from).trimmed();
    return true;
}

void TFindHorseLists::Fill()
{
    IRegisterSearch& main = RegisterSearch();
    horselist.clear();
    stablelist.clear();
    HorseOwnerlist.clear();
    StableOwnerList.clear();
    main.GetHorseSearchListForAllStables(horselist);
    StableRegister().GetStableNames(stablelist);
    // Only the stable names are sorted and made unique here; the other three lists stay as the
    // search calls return them.
    SortStringListUnique(stablelist);
    main.GetHorseOwnerSearchList(HorseOwnerlist);
    main.GetStableOwnerSearchList(StableOwnerList);
}

bool OpenHorseEntry(const QString& Entry)
{
    QString horseName, stableName;
    if (!SplitHorseEntry(Entry, horseName, stableName))
        return false;
    IRegisterSearch& main = RegisterSearch();
    // The horse is searched only within its stable, so two horses of the same name in different
    // stables are kept apart.
    TStable* stable = main.FindStableNode(stableName);
    if (!stable)
        return false;
    THorse* horse = main.FindHorseNode(stable, horseName);
    if (!horse)
        return false;
    main.OpenTreeNode(stable, horse);
    return true;
}

bool OpenStableEntry(const QString& StableName)
{
    IRegisterSearch& main = RegisterSearch();
    TStable* stable = main.FindStableNode(StableName);
    if (!stable)
        return false;
    // A null horse opens the stable node itself.
    main.OpenTreeNode(stable, nullptr);
    return true;
}
