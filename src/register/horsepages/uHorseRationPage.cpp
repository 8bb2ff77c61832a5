#include "uHorseRationPage.h"

#include "register/horsepages/uHorseRationCommands.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uHorseReportFiles.h"

#include <cmath>

namespace {


QString Money() { return UserCurrencySymbol(); }

} // namespace

QString RationCostText(double Kilo, double Price)
{
    if (Price == 0)
        return QStringLiteral("0").rightJustified(6);
    return FloatToFixedRightAligned(6, 2, Kilo * Price);
}

QString RationFeedText(double Kilo, bool Grams, const QString& FeedName)
{
    return FloatToFixedRightAligned(5, 1, Grams ? Kilo * 1000 : Kilo) +
           (Grams ? QStringLiteral("  g  ") : QStringLiteral(" kg  ")) + FeedName;
}

// ---- the grid ----------------------------------------------------------------------------

THorseRationModel::THorseRationModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void THorseRationModel::SetHorse(THorse* Horse)
{
    FHorse = Horse;
    Refresh();
}

void THorseRationModel::Refresh()
{
    beginResetModel();
    FFeedIDs.clear();
    if (FHorse && FHorse->FeedList)
        FHorse->FeedList->GetFeedIDsTypeSortedAsIDList(FFeedIDs);
    endResetModel();
}

int THorseRationModel::FeedIDOfRow(int Row) const
{
    if (!FHorse || Row < 0 || Row >= FFeedIDs.size())
        return 0;
    const int id = FFeedIDs.at(Row);
    return FHorse->FeedList->HasFeedID(id) && FHorse->FeedList->FeedCollectionProperty(id) ? id : 0;
}

int THorseRationModel::rowCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : static_cast<int>(FFeedIDs.size());
}

int THorseRationModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : colCount; }

QVariant THorseRationModel::data(const QModelIndex& Index, int Role) const
{
    const int id = FeedIDOfRow(Index.row());
    if (!Index.isValid() || id == 0)
        return QVariant();
    const TFeedProperties* p = FHorse->FeedList->FeedCollectionProperty(id);
    const TFeedInfo* info = FHorse->FeedList->GetInfo(id);
    if (Role == Qt::TextAlignmentRole && Index.column() != colFeed)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role == MaskRole)
        return Index.column() == colPrice ? QVariant(QStringLiteral("#####.##")) : QVariant();
    if (Role != Qt::DisplayRole && Role != Qt::EditRole && Role != Qt::AccessibleTextRole)
        return QVariant();
    switch (Index.column()) {
    case colFeed:
        return RationFeedText(info->Kilo(), IsAmountInGrams(p->FeedType), p->FeedName);
    case colCost:
        return RationCostText(info->Kilo(), info->Price());
    case colPrice:
        return QString::number(info->Price(), 'f', 2).replace(u'.', GFormatSettings().DecimalSeparator);
    default:
        return QVariant();
    }
}

QVariant THorseRationModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Role != Qt::DisplayRole)
        return QVariant();
    if (Orientation == Qt::Vertical)
        return Section + 1;
    switch (Section) {
    case colFeed:
        return T("FeedsTxt");
    case colCost:
        return Money() + T("PerDayTxt");
    case colPrice:
        return Money() + QStringLiteral("/kg");
    default:
        return QVariant();
    }
}

Qt::ItemFlags THorseRationModel::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Index.column() == colPrice && FeedIDOfRow(Index.row()) != 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool THorseRationModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    if (Role != Qt::EditRole || Index.column() != colPrice)
        return false;
    const int id = FeedIDOfRow(Index.row());
    if (id == 0)
        return false;
    bool ok = false;
    double price = 0;
    if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Int)
        price = Value.toDouble(&ok);
    else
        price = Value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(price) || price < 0)
        return false;
    if (FHorse->FeedList->GetPrice(id) == price)
        return true;
    FHorse->FeedList->SetPrice(id, price);
    emit dataChanged(index(Index.row(), 0), index(Index.row(), colCount - 1));
    emit PriceEdited(id);
    TellRationChanged(*FHorse);
    return true;
}

// ---- messages, sheets and comments --------------------------------------------------------

QString PriceChangedMessage(const QString& HorseName)
{
    return T("PriceChangedLocallyAtTxt") + QStringLiteral(" \"") + HorseName + QStringLiteral("\".\r") +
           T("UseStableFeedPricesGloballyTxt") + u'!';
}

TRationSheetKind RationSheetClick(const QString& Caption, QString& NewCaption)
{
    NewCaption = Caption;
    if (Caption == T("SimpleRationTxt")) {
        NewCaption = T("CompleteRationTxt");
        return rskSimple;
    }
    if (Caption == T("CompleteRationTxt") || Caption == T("BackTxt")) {
        NewCaption = T("SimpleRationTxt");
        return rskExtended;
    }
    return rskNone;
}

QString RationSheetCaptionAfterLoad(const QString& Caption, const QString& Url)
{
    return Url.contains(QLatin1String("extranutrients.html")) ? T("BackTxt") : Caption;
}

QString AppendRationComments(const QString& AgentMessage, const QStringList& Lines)
{
    if (Lines.isEmpty())
        return AgentMessage;
    QString message = AgentMessage;
    for (const QString& line : Lines)
        message += HtmlEscape(line) + QStringLiteral("<br>");
    return message + QStringLiteral("<br>");
}

bool WriteRationSheet(THorse& Horse, TRationSheetKind Kind, bool NutrientErrorTextIncluded, QString& Path,
                      QString& Html)
{
    Html.clear();
    Path.clear();
    if (Kind == rskNone)
        return false;
    const bool simple = Kind == rskSimple;
    const bool written = simple ? LagRationSimpleAsHtmlFil(Horse)
                                : LagForplanExtendedAsHTMLFil(Horse, NutrientErrorTextIncluded);
    if (written) {
        Path = PathHorseInfoFileName(Horse, simple ? 8 : 9);
        return true;
    }
    Html = simple ? RationSimpleAsHTML(Horse) : ForplanExtendedAsHTML(Horse, NutrientErrorTextIncluded);
    return false;
}

QString RationSheetSaveFolder(const THorse& Horse) { return HorseReportsFolder(Horse); }

QString RationSheetSaveName(const THorse& Horse) { return HorseInfoFileName(Horse, 1); }

bool SaveRationSheetToFile(THorse& Horse, bool NutrientErrorTextIncluded, const QString& FileName, QString* Error)
{
    return SaveFileAtomically(FileName, HtmlFileBytes(ForplanExtendedAsHTML(Horse, NutrientErrorTextIncluded)), Error);
}
