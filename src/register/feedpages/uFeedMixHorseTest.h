#pragma once
// Testing a saved feed mix on a horse: the stable and horse chosen by name (found again
// through the main window whenever used, so neither can dangle), the mix feed put into
// the horse's ration and the horse window opened on its allocation page.

#include <QString>
#include <QStringList>

class THorse;
class TStable;

// Puts FeedID into Horse's ration with 0 kg; an entry already there keeps its amount.
// With IncludePrice the entry's price becomes Price. An open window of the horse keeps it
// through its Yes and its No (HorseRationTakesChange).
void AddMixFeedToHorseRation(THorse& Horse, int FeedID, bool IncludePrice, double Price);

class TFeedMixHorseTest {
public:
    // Chooses the stable of that name. Without active horses: the message, no horse
    // chosen and false; otherwise HorseNames gets the stable's horse names.
    bool SelectStable(const QString& StableName, QStringList& HorseNames);
    // Chooses the horse of that name in the chosen stable; false when there is none.
    bool SelectHorse(const QString& HorseName);
    // The chosen stable and horse as they are now; null when unchosen or gone.
    TStable* Stable() const;
    THorse* Horse() const;
    QString StableName() const { return FStableName; }
    QString HorseName() const { return FHorseName; }
    // The test button's caption: "Test: <horse>" with a horse, else "HorseNotSelectedTxt".
    QString TestCaption() const;

    // Asks, then puts the feed into the chosen horse's ration and shows the horse window
    // on its allocation page. A horse gone since its choice: "HorseNotSelectedTxt" and
    // nothing added. True when the feed was put in.
    bool Test(int FeedID, const QString& FeedName, bool IncludePrice, double Price);

private:
    QString FStableName;
    QString FHorseName;
};
