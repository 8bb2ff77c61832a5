#pragma once
// The question for the kind of roughage an analysed sample is, so that the system can
// choose a template feed for the nutrients the laboratory did not measure. Shown
// modally; the answer is the modal result mrOk with ItemIndex(), or mrCancel. The
// template of each item: FeedSampleItemTemplate (uLabAnalysis.h).

#include "nutrition/lab/uLabAnalysis.h"

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TfrmFeedSample_XMLFeed : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFeedSample_XMLFeed(QWidget* parent = nullptr);

    // The imported feed's name, shown in the caption (set by the caller).
    QString SampleName;

    // The chosen item of rgFeedType (0 grass-based, 1 hay/haylage with clover,
    // 2 alfalfa, 3 seed hay or straw); -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int Index);
    // The text of the chosen item; empty when none.
    QString ItemText() const;

    // Captions in the active language; no item chosen.
    void Oversett();

    QGroupBox* rgFeedType;
    QList<QRadioButton*> rgFeedTypeItems;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    static constexpr int ItemCount = 4;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OKClick();
    QButtonGroup* FItems;
};

// The one shared instance, made when first asked for; it lives until the application
// ends.
TfrmFeedSample_XMLFeed* frmFeedSample_XMLFeed();
