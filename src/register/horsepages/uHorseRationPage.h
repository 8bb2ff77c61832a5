#pragma once
// The ration page's headless half: the ration grid (feed with amount, cost per day and the
// price per kilogram, which the user may change for this horse's ration only), the
// message after price edits, the switch between the simple and the extended ration sheet,
// the adviser's comments and saving the sheet to a file of the user's choice.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>



class THorse;

// The cost cell: "0" right-aligned in six characters for a price of 0, else the cost
// (kilograms x price) with two decimals right-aligned in six characters.
QString RationCostText(double Kilo, double Price);
// The feed cell: the amount with one decimal right-aligned in five characters (grams for
// a vitamin-mineral feed), "  g  " or " kg  ", and the feed's name.
QString RationFeedText(double Kilo, bool Grams, const QString& FeedName);

class THorseRationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colFeed, colCost, colPrice, colCount };
    // The price cell's number mask ("#####.##"), for its editor.
    static constexpr int MaskRole = Qt::UserRole + 1;

    explicit THorseRationModel(QObject* Parent = nullptr);
    void SetHorse(THorse* Horse);
    void Refresh();
    int FeedIDOfRow(int Row) const;


    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    // A price of 0 or more (a number or its text with a decimal comma or point); anything
    // else is refused and changes nothing. A new price is the ration's change: the views
    // are told.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;

signals:
    // A price of FeedID was changed in the grid.
    void PriceEdited(int FeedID);

private:
    THorse* FHorse = nullptr;
    QList<int> FFeedIDs;
};

// One message per series of price edits: armed by an edit, taken when the grid is left.
class TPriceMessageLatch {
public:
    void PriceEdited() { FPending = true; }
    void Reset() { FPending = false; }
    // True once after one or more edits.
    bool Take()
    {
        const bool pending = FPending;
        FPending = false;
        return pending;
    }

private:
    bool FPending = false;
};

// "PriceChangedLocallyAtTxt" "name". CR "UseStableFeedPricesGloballyTxt"!
QString PriceChangedMessage(const QString& HorseName);

// The sheet button's captions and what a click shows.
enum TRationSheetKind { rskNone, rskSimple, rskExtended };
// What a click on a button with Caption shows, and the caption it gets: "SimpleRationTxt"
// shows the simple sheet and becomes "CompleteRationTxt"; "CompleteRationTxt" and
// "BackTxt" show the extended sheet and become "SimpleRationTxt" (all translated).
TRationSheetKind RationSheetClick(const QString& Caption, QString& NewCaption);
// The caption after the browser loaded Url: "BackTxt" for the page of extra nutrients
// linked from the extended sheet, else Caption unchanged.
QString RationSheetCaptionAfterLoad(const QString& Caption, const QString& Url);

// AgentMessage with Lines added: each line escaped and followed by "<br>", then one more
// "<br>". No lines add nothing.
QString AppendRationComments(const QString& AgentMessage, const QStringList& Lines);

// The sheet of Kind written again by the horse's report writer. Shown is the file when
// it was written; when it could not be written the page's HTML from memory is returned in
// Html (so that an older file is never shown as current) and the result is false.
bool WriteRationSheet(THorse& Horse, TRationSheetKind Kind, bool NutrientErrorTextIncluded, QString& Path,
                      QString& Html);

// The save dialog's settings for the ration sheet: initial folder and file name.
QString RationSheetSaveFolder(const THorse& Horse);
QString RationSheetSaveName(const THorse& Horse);
// Saves the extended sheet's HTML to FileName in UTF-8 through the save routine; false
// (and Error) when it could not be saved.
bool SaveRationSheetToFile(THorse& Horse, bool NutrientErrorTextIncluded, const QString& FileName,
                           QString* Error = nullptr);
