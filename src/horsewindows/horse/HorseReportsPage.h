#pragma once
// The horse window's report page (tsHorseReports): the horse's report files by kind in a
// tree, the chosen one shown. The page reads the files each time it is shown.

#include "horsewindows/horse/HorseWindowPage.h"

class IHtmlView;
class QFrame;
class QLabel;
class QTreeWidget;
class TReadyImage;

class THorseReportsPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseReportsPage(IHorseWindow& HorseWindow, QWidget* Page);

    void Retranslate() override;
    // The page shown with the ration sheets only (RationSheetsOnly) or every report.
    void ShowReports(bool RationSheetsOnly);
    // The page shown with every report and the file Path opened.
    void ShowReportFile(const QString& Path);
    void FillHorseReportsTree(bool RationSheetsOnly);
    void tvHorseReportsDblClick();

protected:
    void Refresh() override;
    bool RefreshesWhenShown() const override { return true; }

private:
    bool FRationSheetsOnly = false;

    QTreeWidget* tvHorseReports = nullptr;
    QFrame* paHorseReportWebBrowser = nullptr;
    QLabel* paHorseReportWebBrowserHeader = nullptr;
    IHtmlView* wbHorseReport = nullptr;
    TReadyImage* imgHorseReportsReady = nullptr;
};
