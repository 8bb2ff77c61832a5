#pragma once
// The browser over one of the stable's report files, with its print, copy and save
// buttons: shared by the horses, feeding and treatments pages of the stable window.

#include <QObject>
#include <QString>

#include <functional>

class IHtmlView;
class IStablePageHost;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The object names of the view's controls.
struct TStableReportViewNames {
    const char* Print;
    const char* Copy;
    const char* Save;
    const char* View;
};

class TStableReportView : public QObject {
    Q_OBJECT
public:
    // The buttons go at the end of Buttons, the browser under Parent (the page places it).
    TStableReportView(IStablePageHost& Host, QWidget* Parent, QHBoxLayout* Buttons, const TStableReportViewNames& Names);

    IHtmlView* View() const { return FView; }
    // The report file shown: its number among the stable's report files.
    int Report() const { return FReport; }
    // Writes report No and shows it; a missing file is told when TellMissing. False when
    // the file is missing.
    bool Show(int No, bool TellMissing);
    // The text the copy button puts on the clipboard; the report file's text when unset.
    std::function<QString()> CopyText;

    void Retranslate(const QString& AccessibleName);
    bool Print();
    void Copy();
    // Writes the report shown again; tells where, only when it was written.
    bool Save();

private:
    IStablePageHost& FHost;
    IHtmlView* FView = nullptr;
    QPushButton* FPrint = nullptr;
    QPushButton* FCopy = nullptr;
    QPushButton* FSave = nullptr;
    int FReport = -1;
};
