#pragma once
// The preferences dialog's content pages: consultant and organisation logo, the user's
// breeds, nutrients, quick feed lists, treatments and requirement compliance.

#include "register/treatments/uTreatments.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TBreed;

// ---- consultant and organisation logo ----

class TConsultantPage : public QWidget {
    Q_OBJECT
public:
    explicit TConsultantPage(QWidget* parent = nullptr);
    void Oversett();

    void ShowConsultantPage();
    void ShowOrganisationLogos();
    void btnChangeLogoClick();
    void btnNextLogoClick();
    void btnAcceptLogoClick(QObject* Sender);
    void btnSaveConsultantInfoClick(QObject* Sender);

    // The logo path shown or chosen ("NoLogoSelected": no logo).
    QString CurrentLogoURL;
    QStringList OrganisationLogos;

    QLabel* lblHeader = nullptr;
    QLabel* lblConsultantName = nullptr;
    QLabel* lblCompanyName = nullptr;
    QLabel* lblConsultantMobile = nullptr;
    QLabel* lblConsultantMail = nullptr;
    QLabel* lblConsultantMessage = nullptr;
    QLabel* lblAboutConsultantInfo = nullptr;
    QLineEdit* edConsultantName = nullptr;
    QLineEdit* edCompanyName = nullptr;
    QLineEdit* edConsultantMobile = nullptr;
    QLineEdit* edConsultantMail = nullptr;
    QLineEdit* edConsultantMessage = nullptr;
    QToolButton* btnSaveConsultantInfo = nullptr;
    QToolButton* btnCancelConsultantInfo = nullptr;
    QFrame* paConsultantLogo = nullptr;
    QLabel* lblOrgHeader1 = nullptr;
    QLabel* lblOrgheader2 = nullptr;
    QLabel* imgSelectedLogo = nullptr;
    QPushButton* btnChangeLogo = nullptr;
    QFrame* paSelectOrganisationLogo = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblLogoInfo = nullptr;
    QLabel* lblNowShowing = nullptr;
    QLabel* lblLogoInfoNewLogo = nullptr;
    QPushButton* btnNextLogo = nullptr;
    QPushButton* btnAcceptLogo = nullptr;
    QPushButton* btnCancelLogoSelection = nullptr;
    QPushButton* btnUseNoLogo = nullptr;

signals:
    void CloseRequested();

private:
    // Fetches the logo into Picture; false (with the message shown) when it failed.
    bool LoadLogo(const QString& Path, QLabel* Picture);
    bool HasLogoSelected() const;
};

// ---- user breeds ----

class TUserBreedsPage : public QWidget {
    Q_OBJECT
public:
    explicit TUserBreedsPage(QWidget* parent = nullptr);
    void Oversett();

    void ShowUserBreedsPage();
    void btnNewUserBreedClick();
    void btnCopyStandardBreedClick();
    void lbStandardBreedsDblClick(QListWidgetItem* Item);
    void imgStandardBreedsReadyClick();
    void imgUserBreedsReadyClick();
    void lbUserBreedsClick();
    void btnEditUserBreedClick();
    void btnDeleteUserBreedClick();
    // True when the breed was saved (the editor then closes).
    bool btnSaveSelectedBreedClick();
    void btnCancelSelectedBreedClick();
    void cbCopyBreedInfoChange(int Index);
    // The grid's row of a country's name; -1 for another country.
    int CountryRow(int Country) const;
    // The breed the editor works on (null when closed).
    TBreed* SelectedBreed() const { return FSelectedBreed; }

    bool FEditingExistingBreed = false;

    QLabel* lblHeader = nullptr;
    QListWidget* lbUserBreeds = nullptr;
    // Says so in place of the list while the user has no breeds of their own.
    QLabel* lblNoUserBreeds = nullptr;
    QToolButton* imgUserBreedsReady = nullptr;
    QToolButton* btnNewUserBreed = nullptr;
    QToolButton* btnDeleteUserBreed = nullptr;
    QToolButton* btnEditUserBreed = nullptr;
    QToolButton* btnCopyStandardBreed = nullptr;
    QToolButton* btnUserBreedsHelp = nullptr;
    QFrame* paStandardBreeds = nullptr;
    QLabel* lblStandardHeader = nullptr;
    QListWidget* lbStandardBreeds = nullptr;
    QToolButton* imgStandardBreedsReady = nullptr;
    QFrame* paBreedEdit = nullptr;
    QLabel* lblBreedEditHeader = nullptr;
    QLabel* lblUserBreedName = nullptr;
    QLineEdit* edUserBreedName = nullptr;
    QLabel* lblCopyBreedInfo = nullptr;
    QComboBox* cbCopyBreedInfo = nullptr;
    QTableWidget* vlBreedEdit = nullptr;
    QComboBox* cbBloodType = nullptr;
    QToolButton* btnSaveSelectedBreed = nullptr;
    QToolButton* btnCancelSelectedBreed = nullptr;

signals:
    void CloseRequested();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FillGrid(const TBreed& Breed);
    void RefreshUserList(const QString& Select = QString());
    void UpdateButtons();
    void SetEditHeader();
    QString SelectedUserName() const;
    void CloseEditor();

    TBreed* FSelectedBreed = nullptr;
    bool FFillingGrid = false;
};

// ---- nutrients ----

class TNutrientsPage : public QWidget {
    Q_OBJECT
public:
    explicit TNutrientsPage(QWidget* parent = nullptr);
    void Oversett();

    // The dialog is shown: the print options and the decimals table.
    void FormShow();
    void ShowNutrientsPage();
    void btnNutrientsInRationClick(bool Reporting);
    void btnClearAllClick(bool Check);
    void btnSaveNutrientSelectionClick(bool Save);
    void RebuildDecimalsTable();
    // The edit of a row's decimals ended with Value: asks, stores on Yes.
    void otNutrientDecimalsDoneEdit(int Row, int Value);
    void imgResetToDefaultClick();

    QStringList DecimalSelectableNutrientList;

    QLabel* lblSettingsHeader = nullptr;
    QCheckBox* cbNutrientErrorsInPrint = nullptr;
    QCheckBox* cbShowPercentageDeviationInRation = nullptr;
    QLabel* lblSelectionHeader = nullptr;
    QPushButton* btnNutrientsInRation = nullptr;
    QPushButton* btnNutrientColumns = nullptr;
    QGroupBox* gbNutrientSelection = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnClearAll = nullptr;
    QListWidget* clNutrients = nullptr;
    QToolButton* btnSaveNutrientSelection = nullptr;
    QToolButton* btnCancelNutrientSelection = nullptr;
    QLabel* lblDigitsHeader = nullptr;
    QRadioButton* rbDefaultDigits = nullptr;
    QRadioButton* rbUserDefinedDigits = nullptr;
    QLabel* lblDecimalsHeader = nullptr;
    QLabel* lblDecimalInfo = nullptr;
    QToolButton* imgDecimalhelp = nullptr;
    QToolButton* imgResetToDefault = nullptr;
    QLabel* lblResetToDefault = nullptr;
    QTableWidget* otNutrientDecimals = nullptr;

private:
    bool FReportingSelection = true;
    QStringList FSelectionKeys;
    bool FFilling = false;
};

// ---- requirement compliance ----

class TRequirementsPage : public QWidget {
    Q_OBJECT
public:
    explicit TRequirementsPage(QWidget* parent = nullptr);
    void Oversett();

    // The dialog is shown: the set list filled and set.
    void FormShow();
    void cbRequirementSystemNamesChange(const QString& Name);
    void FillFactors();
    void btnRequirementsSystemHelpClick();

    QLabel* lblHeader = nullptr;
    QComboBox* cbRequirementSystemNames = nullptr;
    QLabel* lblRationCalculation = nullptr;
    QToolButton* btnRequirementsSystemHelp = nullptr;
    QTableWidget* otFactors = nullptr;

private:
    bool FFilling = false;
};

// ---- quick feed lists ----

class TQuickFeedListsPage : public QWidget {
    Q_OBJECT
public:
    explicit TQuickFeedListsPage(QWidget* parent = nullptr);
    void Oversett();

    void ShowQuickFeedListsPage();
    void lbFeedListCollectionListsClick();
    void lbFeedListCollectionListsDblClick();
    void NewQuickFeedList();
    void DeleteQuickFeedList();
    void DeleteAllQuickFeedLists();
    void actControlVisibilityExecute();
    // Selects the list of that name (the stable window's edit of its quick list).
    bool SelectList(const QString& Name);

    QLabel* lblHeader = nullptr;
    QListWidget* lbFeedListCollectionLists = nullptr;
    QListWidget* lbFeeds = nullptr;
    QLabel* lblQuickLists = nullptr;
    QLabel* lblQuickListFeeds = nullptr;
    QLabel* lblShortListMissingRoughage = nullptr;
    QToolButton* btnNewQuickFeedList = nullptr;
    QToolButton* btnDeleteQuickFeedList = nullptr;
    QToolButton* btnDeleteAllQuickFeedLists = nullptr;
    QToolButton* btnEditQuickFeedList = nullptr;
    QToolButton* btnHelpQuickFeedList = nullptr;

signals:
    // A list was opened in the feed list window: the dialog hides until it closes.
    void ListOpened();
    // That window closed.
    void ListWindowClosed();
};

// ---- treatments ----

class TTreatmentsPage : public QWidget {
    Q_OBJECT
public:
    explicit TTreatmentsPage(QWidget* parent = nullptr);
    void Oversett();

    void ShowTreatmentsPage();
    void cbTreatmentTypesChange(int Index);
    void lbTreatmentNamesDblClick();
    void btnAddTreatmentClick();
    // Save (true) or cancel of the edit group; true when the group closed.
    bool btnSaveTreatmentClick(bool Save);
    void btnDeleteTreatmentClick();

    TTreatmentType SelectedTreatmentType = ttVet;
    QString SelectedTreatmentName;

    QLabel* lblHeader = nullptr;
    QLabel* lblTreatmentType = nullptr;
    QComboBox* cbTreatmentTypes = nullptr;
    QLabel* lblTreatmentNames = nullptr;
    QListWidget* lbTreatmentNames = nullptr;
    QGroupBox* gbTreatmentedit = nullptr;
    QLabel* lblTreatmentName = nullptr;
    QLineEdit* edTreatmentName = nullptr;
    QLabel* lblTreatmentURL = nullptr;
    QLineEdit* edTreatmentURL = nullptr;
    QPushButton* btnSaveTreatment = nullptr;
    QPushButton* btnCancelTreatment = nullptr;
    QPushButton* btnAddTreatment = nullptr;
    QPushButton* btnDeleteTreatment = nullptr;
    QLabel* lblForwardReportingDays = nullptr;
    QSpinBox* sfForwardReportingDays = nullptr;
    QToolButton* imgTreatmentsready = nullptr;

signals:
    void CloseRequested();

private:
    void FillNames();
    bool FFilling = false;
    // The name the edit group renames; empty for a new name.
    QString FEditedName;
};
