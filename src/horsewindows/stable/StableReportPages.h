#pragma once
// The stable window's report pages: the horses page (horse overview or expected
// foalings), the feeding page (feed use, meal list or the horses' rations), each a
// browser over the report file the stable writes, and the report files page (the
// stable's and its horses' report files, opened or deleted).

#include "horsewindows/stable/StablePage.h"

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TStableReportView;

class TStableHorsesReportPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableHorsesReportPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    TStableReportView& Report() const { return *FReport; }

protected:
    void Fill(TStable& Stable) override;
    bool ConcernsHorses() const override { return true; }

private:
    QPushButton* btnHorseOverviewReport = nullptr;
    QPushButton* btnExpectedFoalingDates = nullptr;
    TStableReportView* FReport = nullptr;
};

class TStableFeedingReportPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableFeedingReportPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    TStableReportView& Report() const { return *FReport; }

protected:
    void Fill(TStable& Stable) override;
    bool ConcernsHorses() const override { return true; }
    bool ConcernsFeedLists() const override { return true; }

private:
    void ShowReport(int No);

    QGroupBox* grbStallForing = nullptr;
    QPushButton* btnStableFeedReq = nullptr;
    QPushButton* btnStableMealChart = nullptr;
    QPushButton* btnHorseRations_Summary = nullptr;
    TStableReportView* FReport = nullptr;
};

class TStableReportFilesPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableReportFilesPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;

protected:
    void Fill(TStable& Stable) override;
    bool Concerns(TStableChanges What) const override
    {
        return What & (TStableChange::Name | TStableChange::Horses | TStableChange::Reports);
    }
    void hideEvent(QHideEvent* Event) override;

private:
    void FileChosen();
    void OpenFile();
    void DeleteFiles();
    // The file paths below Item (Item's own when it is a file).
    static QStringList ItemFiles(const QTreeWidgetItem* Item);

    QTreeWidget* tvReports = nullptr;
    QPushButton* btnDeleteReports = nullptr;
};
