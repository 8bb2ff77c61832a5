#pragma once
// The lab-analysis XML format of feed analyses delivered by laboratories, and its
// import into a new feed.
//
// A file has a root whose name holds a laboratory's format text, a Lab element
// (Country, Name, ID, Date attributes) and a Feed element with the customer's feed name
// and text, a feed type and Nutrients whose values are per kg dry matter. A file is
// accepted only when its laboratory country belongs to the active translation country.
// Messages and questions go through UserNotifier(); the one text input (a corrected
// dry matter) through the asker set with SetDryMatterInputAsker.

#include "nutrition/common/FeedConst.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// ---- the format -----------------------------------------------------------------------

// The texts of which a root name must contain one (letter case counts).
const QStringList& LabAnalysisRootTexts();
bool IsLabAnalysisRootName(const QString& RootName);

// The global nutrient name that a lab nutrient name fills ("Crude fiber" gives "Fibre",
// "Crude protein" and "Digestible protein" give "Protein"); empty for a name that is
// ignored and for "Dry matter", which is the feed's dry matter.
QString LabNutrientToGlobalName(const QString& LabName);
// Whether the protein kind LabName ("Crude protein", "Digestible protein") counts for a
// laboratory of Country: crude protein for "UK" and "Ireland"; digestible protein for
// the Netherlands and France (in any letter case), "Denmark", "Danmark", "Sverige",
// "Sweden", "Norway", "Norge", "Germany", "Deutschland". False for any other name.
bool LabProteinCountsForCountry(const QString& LabName, const QString& Country);
// Whether a file of laboratory country Country is accepted while ActiveCountry is the
// active translation country (NETHERLANDS and FRANCE in any letter case for 31 and 33,
// UK / Ireland for 44 and 353, Denmark / Danmark 45, Sweden / Sverige 46, Norway /
// Norge 47, Germany / Deutschland 49, Finland / Suomi 358).
bool IsLabCountryAccepted(const QString& Country, int ActiveCountry);

// The analysis date: today (ClockToday) for an empty text; otherwise day, month and
// four-digit year, separated by ",", ".", "/" or "\" (one-digit day and month allowed
// then) or written together as ddmmyyyy. EConvertError for any other text or a day
// that does not exist.
QDate LabDateToDate(const QString& Text);

// ---- dry matter -----------------------------------------------------------------------------

// Asks the user for a text: the window caption, an explanation and the starting text;
// true with the typed text in Text when the user pressed OK.
using TLabTextAsker =
    std::function<bool(const QString& Caption, const QString& Explanation, QString& Text)>;
// Installs the asker of the corrected dry matter (the widget layer's one-line dialog);
// an empty one restores the default, which answers Cancel.
void SetDryMatterInputAsker(TLabTextAsker Asker);
// The installed asker; empty when none is installed.
const TLabTextAsker& DryMatterInputAsker();

// Checks the dry matter of a file and sets DryMatter (percent of the feed as fed). A
// unit beginning with "g/kg" means grams per kg, converted to percent. A value in
// 0 < DryMatter <= 100 passes. Otherwise (0, missing, no number, too high) the user is
// asked whether to correct it, and then for the percentage; true only for a corrected
// value in that range. A typed text that is no number is reported.
bool CheckDryMatterValue(const QString& Value, const QString& Unit, double& DryMatter);

// Tells the user that the import failed on the nutrient of the translation key.
void ShowNutrientImportError(const QString& NutrientKey);

// ---- the choice of template ----------------------------------------------------------------

// How the nutrients a laboratory did not measure are filled (the answer of the import
// dialogs): not at all, from a feed the user picked, or from the template the system
// chooses for the roughage kind the user named.
enum TTemplateFeedSelection { tsUseNoTemplate, tsUserSelectedTemplate, tsLynvaleSelected };

// The fixed template of a roughage kind of the import's question (1 hay or haylage
// with clover: TemplateFeed_HayCloverMediumCut, 2 alfalfa: TemplateFeed_AlfAlfa, 3 seed
// hay or straw: TemplateFeed_Straw); TemplateFeed_NotTemplate for 0 (grass-based: the
// template follows from the analysis) and any other index.
TFeedTemplate FeedSampleItemTemplate(int ItemIndex);

// ---- import into a feed -------------------------------------------------------------------

class QDomElement;
class TFeed;

// The template kind for a system-chosen template: FindTemplateTypeForNewFeed of the
// analysed feed for kind 0, else FeedSampleItemTemplate.
TFeedTemplate TemplateKindForFeedSample(const TFeed& Feed, int ItemIndex);

// Fills Feed (a new, empty feed) from the lab-analysis file: name, user text, type,
// analysis date, documentation text and the nutrient values, converted from per kg dry
// matter to per kg feed. False when the import failed; the user has then been told why
// (missing file, unreadable or invalid file, refused country, refused dry matter, an
// analysis date that is no date) and the feed is to be discarded.
bool LoadFeedAnalysisFromXML(TFeed& Feed, const QString& FileName);
// Adds the value of one Nutrient element (Name, Value, Unit) to Feed with the source
// nsAnalysed, or takes the dry matter; LabCountry decides which protein kind counts.
// A name the feed holds already keeps its first value. False when the dry matter was
// refused (the user has been told).
bool TransferNutrientValueToFeed(TFeed& Feed, const QDomElement& NutrientNode, const QString& LabCountry);

// True when the file's text holds "<Eurofins_FeedAnalysis>", "<OfotLab_FeedAnalysis>",
// "<Vidilab_FeedAnalysis>" or "<Dumea_FeedAnalysis>"; a file that cannot be read is
// reported and gives false.
bool IsValidLynvaleXMLFile(const QString& FileName);

// Completes an analysed Feed from TemplateFeed (TFeed::GetTemplateValues) and notes the
// template's name in the feed's user text.
void CompleteAnalysedFeedFromTemplate(TFeed& Feed, const TFeed& TemplateFeed);

// ---- templates from the working collection (GFeedCollection()) ---------------------------------

class TFeedList;

// The template feed for the import dialogs' answer, with values per kg feed (a converted
// copy when the working collection holds values per kg dry matter): nullptr for
// tsUseNoTemplate; the working collection's template feed of
// TemplateKindForFeedSample(Feed, SampleItemIndex) for tsLynvaleSelected (nullptr when
// the kind is no template or the collection has none); the collection's feed
// SelectedFeedID for tsUserSelectedTemplate. nullptr without a working collection.
std::shared_ptr<TFeed> TemplateFeedForSelection(const TFeed& Feed, TTemplateFeedSelection Selection,
                                                int SampleItemIndex, int SelectedFeedID);
// CompleteAnalysedFeedFromTemplate with TemplateFeedForSelection; false when there was
// no template feed (the feed is unchanged).
bool CompleteFeedFromTemplateSelection(TFeed& Feed, TTemplateFeedSelection Selection, int SampleItemIndex,
                                       int SelectedFeedID);

// The horse window's import: the new feed (TFeedList::GetInitializedNewEditFeed) read
// from the file (IsValidLynvaleXMLFile files only), completed from the working
// collection's template for the analysis, documentation emptied; nullptr when the
// import failed (the user has been told).
std::unique_ptr<TFeed> LoadFromXMLFeedAnalysisFile(const TFeedList& FeedList, const QString& FileName);
