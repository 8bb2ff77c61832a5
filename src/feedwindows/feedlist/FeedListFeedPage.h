#pragma once
// The feed list window's feed page: the open feed's identity, properties and inputs
// (name, dry matter, price, type), its nutrient values in three tables, its texts and
// links; accepting the feed into the list or cancelling it; printing and mailing its
// analysis.

#include "feedwindows/feedlist/FeedListPageHost.h"
#include "nutrition/feedpages/NutrientTable.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TGridView;

class TFeedAnalysisPage final : public TFeedListPageWidget, public INutrientTableRules {
    Q_OBJECT
public:
    TFeedAnalysisPage(IFeedListPageHost& Host, QWidget* Parent);
    ~TFeedAnalysisPage() override;

    // Fills the page from the open feed.
    void Fill() override;
    void Oversett() override;
    // The controls that depend on the list kind and the open feed.
    void SetProgramFunctions();
    // The flag of the requirement country.
    void ShowCountryFlag(const QPixmap& Flag);
    // A new feed without dry matter: the dry matter field, per kg dry matter.
    void AskDryMatter();

    // The controls into the open feed.
    void ControlsToFeed();
    // Enter in or leaving the dry matter field: false when the value was refused.
    bool DryMatterEntered();
    void NameEntered();
    void PriceEntered();
    void BasisClicked(bool PerKgDM);
    // Accepting and cancelling the open feed.
    void imgEdFeedEditOKClick();
    void btnEdFeedCancelClick();
    void PrintFeed();
    void MailFeed();
    void BrandLogoClicked();
    void FeedLinkClicked();
    void DCABLinkClicked();

    // The address test of the brand logo's link (the shell's web test by default).
    std::function<bool(const QString&)> URLExists;

    // INutrientTableRules.
    double NutrientValue(const QString& Key) const override;
    TNutrientCellColours NutrientColours(const QString& Key) const override;
    bool BeginNutrientEdit(const QString& Key) override;
    void DoneNutrientEdit(const QString& Key, double Value) override;
    QString NutrientStateText(const QString& Key) const override;

    QLabel* lblFeedAnalysis_FeedName = nullptr;
    QLabel* lblFeedTypeName = nullptr;
    QToolButton* imgEdFeedEditOK = nullptr;
    QToolButton* imgEdFeedCancel = nullptr;
    QToolButton* btnEdFeedPrint = nullptr;
    QToolButton* btnEdFeedEmail = nullptr;
    QToolButton* btntsFeedHelp = nullptr;
    QToolButton* btnFeedColorsHelp = nullptr;
    QLabel* paFeedPropertiesHeader = nullptr;
    QLabel* lblFeedEPUpdatedProperties = nullptr;
    QLabel* lblEditFeedExplanation = nullptr;
    QLabel* imgEditFeedIcon = nullptr;
    QLabel* lblEditFeedDM = nullptr;
    QLabel* imgFeedListEPCalculation = nullptr;
    QWidget* rgShowDM = nullptr;
    QLabel* lblShowDM = nullptr;
    QRadioButton* rbPerKgFeed = nullptr;
    QRadioButton* rbPerKgDM = nullptr;
    QWidget* paEditFeedChangeValues = nullptr;
    QLabel* lblNewEditFeedName = nullptr;
    QLineEdit* edNewEditFeedName = nullptr;
    QLabel* lblNewEditFeedDMpct = nullptr;
    QLineEdit* nfNewEditFeedDMpct = nullptr;
    QLabel* lblFeedPrice = nullptr;
    QLineEdit* nfEditFeedPrice = nullptr;
    QLabel* lblNewEditFeed_FeedType = nullptr;
    QComboBox* cbNewEditFeed_FeedType = nullptr;
    QLabel* paCompositionHeader = nullptr;
    QLabel* paMineralsHeader = nullptr;
    QLabel* paVitaminsHeader = nullptr;
    TGridView* otComposition = nullptr;
    TGridView* otMinerals = nullptr;
    TGridView* otVitamins = nullptr;
    QLabel* paFeedRecommendationsHeader = nullptr;
    QPlainTextEdit* meFeedRecommendations = nullptr;
    QLabel* paNutrientRatiosHeader = nullptr;
    QPlainTextEdit* meNutrientRatios = nullptr;
    QLabel* paInternetLinksHeader = nullptr;
    QLabel* lblDCAB = nullptr;
    QToolButton* lblDCAB0 = nullptr;
    QToolButton* lblFeedURL0 = nullptr;
    QToolButton* imgBrand = nullptr;

private:
    void BuildHeader(QWidget* Body, class QVBoxLayout* Left);
    void BuildInputs(QWidget* Body, class QVBoxLayout* Left);
    void BuildTextsAndLinks(QWidget* Body, class QVBoxLayout* Left);
    void BuildTables(QWidget* Body, class QHBoxLayout* Columns);
    void RefreshTables();
    void RefreshPropertyLabels();
    // The basis radio to per kg feed without converting.
    void ResetBasisRadio();
    // Before printing or mailing: the controls into the open feed, per kg feed; false
    // without one.
    bool TakeControlsForOutput();
    void ClearBrandLogo();
    TFeedListWindowModel::TFeedControls ReadControls() const;
    void ShowBrandLogo();
    void RunLink(const TLinkAction& Action);

    TNutrientTableModel* FComposition = nullptr;
    TNutrientTableModel* FMinerals = nullptr;
    TNutrientTableModel* FVitamins = nullptr;
    // Off while the window sets the basis radio itself.
    bool RegnOM = true;
};
