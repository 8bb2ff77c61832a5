#pragma once
// The horse window's overview page: the horse's name and state, its information lines,
// the diary's text, the short requirement and ration reports, the report files, the
// missing-feeds panel, the picture and the shortcut buttons. It follows every change of
// its horse; what it shows comes from the horse's model (register/horse, register/reports,
// register/horsepages).

#include "horsewindows/horse/HorseWindowPage.h"

#include <QString>

#include <functional>

class IHtmlView;
class QLayout;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class THorseAttachments;
class THorseFormulateRation;

class THorseOverviewPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseOverviewPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The diary's text as its page holds it (the short diary and the attachments).
    void SetDiaryText(const QString& Text);
    // The buttons that follow the ration and the report files.
    void UpdateOverviewButtons();
    void ShowMissingFeedsPanel();
    THorseFormulateRation& Formulate() const { return *FFormulate; }
    // The web horse's attachment controls.
    THorseAttachments& Attachments() const { return *FAttachments; }
    // The extended feeding plan in an HTML window (btnShowActualRation).
    void btnShowActualRationClick();
    // Shows Html in an information window under Caption (tests record it instead).
    std::function<void(const QString& Html, const QString& Caption)> ShowHtmlWindowFunc;
    // The owner's contact in the contacts window; a horse without owner is asked for one.
    void btnShowHorseOwnerClick();
    // A new feed on the stable list's new-feed page.
    void btnEnterNewFeedClick();

signals:
    // The reports page asked for: the ration sheets only, or every report.
    void ReportsRequested(bool RationSheetsOnly);
    // A report file chosen in the overview's tree.
    void ReportFileChosen(const QString& Path);

protected:
    void Refresh() override;
    // The report files and the stable's state change without telling: built anew when shown.
    bool RefreshesWhenShown() const override { return true; }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum TShortcut {
        scShowStable,
        scEditProperties,
        scShowRequirements,
        scFormulateRation,
        scDiary,
        scTreatments,
        scBodyWeight,
        scEnterNewFeed,
        scMealChart,
        scShowHorseOwner,
        scCount
    };
    QFrame* BuildHeader(QWidget* Page);
    QLayout* BuildInformation(QWidget* Page);
    QLayout* BuildReports(QWidget* Page);
    QLayout* BuildShortcuts(QWidget* Page);
    void ConnectShortcuts();
    void FillHorseInformationList();
    // Name column: its share of the list's width as the longest name's share of the longest line.
    void SizeInformationColumns();
    void ShowHeader();
    void ShowHorseFlagImage();
    void ShowShortRequirements();
    void ShowShortRation();
    void ShowPicture();
    void imgHorseDblClick();

    THorseAttachments* FAttachments = nullptr;
    THorseFormulateRation* FFormulate = nullptr;
    QString FDiaryText;
    int FInfoLongest = 0;
    int FInfoLongestName = 0;

    QLabel* imgHorseFlag = nullptr;
    QLabel* lblHorseName = nullptr;
    QLabel* lblHorseUpdate = nullptr;
    QTreeWidget* lvHorseInformation = nullptr;
    QPlainTextEdit* meShortDiary = nullptr;
    IHtmlView* wbRequirementsShort = nullptr;
    IHtmlView* wbRationShort = nullptr;
    QLabel* paDailyRationHeader = nullptr;
    QPushButton* btnShowActualRation = nullptr;
    QPushButton* btnShowReports = nullptr;
    QPushButton* btnDailyRationsOnServer = nullptr;
    QPushButton* btnLastMobileRation = nullptr;
    QTreeWidget* tvHorseReportsOverview = nullptr;
    QFrame* paMissingFeeds = nullptr;
    QLabel* lblMissingFeedsInfo = nullptr;
    QLabel* imgHorse = nullptr;
    QWidget* paRapidButtons = nullptr;
    QPushButton* FShortcuts[scCount] = {};
    QPushButton* btnMissingFeedHelp = nullptr;
    QPushButton* btnHelpContacts_Horse = nullptr;
    QLabel* FHeaders[6] = {};
};
