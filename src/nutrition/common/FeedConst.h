#pragma once
// The vocabulary by which feeds are classified: feed types and the feed groups (sets
// of types), feed sources, template kinds, server log event kinds, and the
// per-country display names of the feed types (FeedTypes.xml).

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <memory>

// --- Feed type -------------------------------------------------------------------

enum TFeedType : int {
    pasture,
    haylage,
    hay,
    roots,
    concentrate,
    grain,
    vitminmix,
    feedmix_tmr,
    digestive,
    medical
};
inline constexpr int FeedTypeCount = 10;

// The global names of the feed types in enumeration order ("Pasture" ... "Medical");
// also the text written to feed files.
const QStringList& FeedTypeGlobalNames();

// A set of feed types.
class TFeedClass {
public:
    constexpr TFeedClass() = default;
    constexpr TFeedClass(std::initializer_list<TFeedType> types)
    {
        for (TFeedType type : types)
            Include(type);
    }

    constexpr bool Contains(TFeedType type) const { return (FBits & Bit(type)) != 0; }
    constexpr void Include(TFeedType type) { FBits |= Bit(type); }
    constexpr void Exclude(TFeedType type) { FBits &= ~Bit(type); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr unsigned Bits() const { return FBits; }

    constexpr TFeedClass operator+(TFeedClass other) const { return FromBits(FBits | other.FBits); }
    constexpr TFeedClass operator*(TFeedClass other) const { return FromBits(FBits & other.FBits); }
    constexpr TFeedClass operator-(TFeedClass other) const { return FromBits(FBits & ~other.FBits); }
    friend constexpr bool operator==(TFeedClass a, TFeedClass b) { return a.FBits == b.FBits; }

private:
    static constexpr unsigned Bit(TFeedType type)
    {
        return static_cast<int>(type) >= 0 && static_cast<int>(type) < FeedTypeCount
                   ? 1u << static_cast<unsigned>(type)
                   : 0u;
    }
    static constexpr TFeedClass FromBits(unsigned bits)
    {
        TFeedClass result;
        result.FBits = bits;
        return result;
    }
    unsigned FBits = 0;
};

// The feed groups (index 0 to 3) and further fixed sets.
inline constexpr TFeedClass RoughageFeedClass{pasture, haylage, hay, roots, feedmix_tmr};
inline constexpr TFeedClass ConcentrateFeedClass{concentrate, grain};
inline constexpr TFeedClass VitMinFeedClass{vitminmix};
inline constexpr TFeedClass DigestiveMedicalFeedClass{digestive, medical};
// Feeds given in a bucket at meals.
inline constexpr TFeedClass BucketFeedClass{roots, concentrate, grain, vitminmix};
inline constexpr TFeedClass AllFeedTypesClass{pasture,  haylage,     hay,       roots,
                                              concentrate, grain,    vitminmix, feedmix_tmr,
                                              digestive, medical};
inline constexpr TFeedClass AllButDigestiveMedicalFeedClass =
    AllFeedTypesClass - DigestiveMedicalFeedClass;
inline constexpr TFeedClass PastureFeedClass{pasture};
inline constexpr TFeedClass HayFeedClass{hay};
inline constexpr TFeedClass HaylageFeedClass{haylage};

// Group index of a type that is in none of the four groups, and of any other set.
inline constexpr int OtherFeedGroupIndex = 4;

// --- Feed source, templates, log events -----------------------------------------

enum TFeedSource : int { guaranty, publicsource, ownersource };

enum TFeedTemplate : int {
    TemplateFeed_NotTemplate,
    TemplateFeed_HayEarlyCut,
    TemplateFeed_HayMediumCut,
    TemplateFeed_HayLateCut,
    TemplateFeed_Straw,
    TemplateFeed_HaylageEarlyCut,
    TemplateFeed_HaylageMediumCut,
    TemplateFeed_HaylageLateCut,
    TemplateFeed_PastureSpring,
    TemplateFeed_HayCloverEarlyCut,
    TemplateFeed_HayCloverMediumCut,
    TemplateFeed_AlfAlfa,
    TemplateFeed_PastureSummer,
    TemplateFeed_PastureWinter
};
inline constexpr int FeedTemplateCount = 14;

enum TFeedEventType : int { feNewFeed, feUpdateContent, feUpdateTranslation, feOtherEvent };

// --- Routines --------------------------------------------------------------------

// "Guaranty", "Publicsource", "Ownersource"; ELynvaleException for any other value.
QString FeedSourceToStr(TFeedSource source);
// The source whose text equals Text exactly (letter case counts); ownersource when none.
TFeedSource StrToFeedSource(const QString& text);

// The global name; ELynvaleException for a value outside the ten types.
QString FeedTypeToString(TFeedType feedType);
// The type whose global name equals Text exactly; hay when none.
TFeedType StrToFeedType(const QString& text);
// The same rule as StrToFeedType (FeedTypes.xml, the server's feed lists).
TFeedType FeedTypeFromGlobalName(const QString& text);
// The type whose global name equals Text ignoring letter case; hay when none.
TFeedType FeedTypeFromName(const QString& text);
// The global name by table lookup; ELynvaleException for a value outside the ten types.
QString FeedTypeGlobalName(TFeedType feedType);

// The group set holding the type: roughage, concentrate, vitamin/mineral, else the
// digestive and medical set.
TFeedClass FeedClassOfFeedType(TFeedType feedType);
// 0 roughage, 1 concentrate, 2 vitamin/mineral, 3 digestive/medical; 4 otherwise.
int FeedGroupIndexOfFeedType(TFeedType feedType);
// The index of the group equal to FeedClass; 4 for any other set.
int FeedGroupIndexOfFeedClass(TFeedClass feedClass);
// The translation key of a group ("RoughageTxt" ... ; "OtherFeedTypesTxt" outside 0 to 3).
QString FeedGroupNameKey(int index);
// TranslateText of the group's key.
QString FeedGroupNameText(int index);

// The stored template name (the value's own name) and its code (0, 100 ... 112);
// ELynvaleException for a value outside the fourteen.
QString FeedTemplateName(TFeedTemplate feedTemplate);
int FeedTemplateCode(TFeedTemplate feedTemplate);
// The template whose name equals Text exactly; else the one whose code Text holds
// (100 to 112); else TemplateFeed_NotTemplate.
TFeedTemplate FeedTemplateFromText(const QString& text);

// Kilo raised to the next gram step: Int(Kilo) + GramStep * (Int(Frac(Kilo) * 1000 /
// GramStep) + 1) / 1000; an amount already on a step moves up one step. A step of 0
// or less (or a value that is no finite number) gives Kilo unchanged.
double RoundUpToGramStep(double kilo, double gramStep);

// --- Feed group objects ------------------------------------------------------------

// The data object of a group node in a feed tree: the group index.
class TID_FeedClass {
public:
    explicit TID_FeedClass(int aIDFeedClass) : ID_FeedClass(aIDFeedClass) {}
    // FeedGroupNameText(ID_FeedClass).
    QString IDClassName() const;

    int ID_FeedClass;
};

// A feed group as feed trees show it.
class TFeedGroup {
public:
    TFeedGroup(int aFeedClassID, const QString& aNameKey, TFeedClass aFeedClass)
        : FeedClassID(aFeedClassID), NameKey(aNameKey), FeedClass(aFeedClass)
    {
    }

    int FeedClassID;
    QString NameKey;
    TFeedClass FeedClass;
};

// --- Display names of the feed types per country (FeedTypes.xml) ----------------

class TFeedTypeNameOrganizer {
public:
    TFeedTypeNameOrganizer() = default;

    int ActiveCountry() const { return FActiveCountry; }
    void SetActiveCountry(int country) { FActiveCountry = country; }

    // Loads FeedTypes.xml (root "FeedTypes", child "FeedTypeNames"). A file that cannot
    // be parsed or has another root gives the message
    // FileName + ": Not valid FeedTypes-file" and loads nothing; without
    // "FeedTypeNames" nothing is loaded. Errors of LoadOrganizerFromXMLNode reach the
    // caller.
    void LoadOrganizerFromXMLFile(const QString& fileName);
    // Reads the Country elements of a FeedTypeNames element. A repeated country code,
    // or two names of one country for the same type, is an ELynvaleException that ends
    // the load (countries stored before stay); a missing attribute or a code that is
    // no whole number an EConvertError.
    void LoadOrganizerFromXMLNode(const QDomElement& feedTypeNamesNode);

    // GetNameForCountry(ActiveCountry(), FeedType).
    QString GetDisplayName(TFeedType feedType) const;
    QString DisplayName(TFeedType feedType) const { return GetDisplayName(feedType); }
    // The name in Country's table; else in the English (44) table; else the global name.
    QString GetNameForCountry(int country, TFeedType feedType) const;

    bool HasCountryNames(int country) const;
    int CountryCount() const { return static_cast<int>(FAllCountryFeedTypeNames.size()); }

    // Appends the FeedTypeNames element (levels indented 0, 2 and 4 from Indent).
    void OrganizerAsXML(QStringList& sl, int indent) const;

private:
    std::map<int, std::map<TFeedType, QString>> FAllCountryFeedTypeNames;
    int FActiveCountry = 44;
};

// The program's feed type name organizer; made by start-up (null until then).
std::unique_ptr<TFeedTypeNameOrganizer>& GFeedTypeNameOrganizer();
