#pragma once
// The holder of the register objects that live for the whole run: the two breed
// collections, the user's quick feed lists and the treatment names. Start-up creates
// it and the shut-down writes its objects back.

#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/treatments/uTreatments.h"

#include <QStringList>

#include <memory>

class TLnvClasses {
public:
    // Creates the breed collections and reads the quick feed lists.
    explicit TLnvClasses(bool Debug = false);
    TLnvClasses(const TLnvClasses&) = delete;
    TLnvClasses& operator=(const TLnvClasses&) = delete;

    // The two global breed collections, empty.
    void InitBreeds();
    // The quick feed lists from UserFeedListCollection.xml in the feeds folder, every
    // list marked quick (TFeedListCollection::LoadQuickListFile: a damaged file is
    // reported, renamed "_Error", and the collection starts empty; values that cannot be
    // read are told and the file's bytes kept).
    void InitUserFeedListCollection();
    // The treatment names: DefaultTreatments.xml of the off-line folder, supplemented
    // with UserTreatments.xml of the user-data folder; active country the language's.
    void InitTreatments();

    // The shut-down steps. Each saves its objects and frees them; a failed save keeps
    // the old file, is told through the notifier and returns false.
    bool CloseUserFeedListCollection();
    bool CloseBreeds();
    bool CloseTreatments();

    // The global names of the standard breeds, sorted, then those of the user breeds,
    // sorted; appended to Sl.
    void GetBreedsAvailableCombined(QStringList& Sl) const;
    // The same with the breeds' names in that country.
    void GetBreedsAvailableCombined(QStringList& Sl, int ActiveCountry) const;

    bool Debug() const { return FDebug; }

    std::unique_ptr<TTreatmentDescriptorsOrganizer> UserTreatments;
    std::unique_ptr<TFeedListCollection> UserFeedListCollection;

private:
    bool FDebug = false;
};

QString UserFeedListCollectionFileName(); // <feeds folder>/UserFeedListCollection.xml
QString DefaultTreatmentsFileName();      // <off-line folder>/DefaultTreatments.xml
QString UserTreatmentsFileName();         // <user-data folder>/UserTreatments.xml

// The one holder; start-up sets it.
std::unique_ptr<TLnvClasses>& GLnvClasses();
// Frees the holder (tests).
void ResetLnvClasses();
