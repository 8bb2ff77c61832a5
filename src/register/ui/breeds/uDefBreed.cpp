#include "uDefBreed.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/core/UserNotifier.h"
#include "register/breeds/uBreed.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString KKiloRange = QStringLiteral(" (100 - 1200 kg)");

QTableWidgetItem* KeyItem(const QString& Text)
{
    auto* item = new QTableWidgetItem(Text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

TfrmDefineBreed::TfrmDefineBreed(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(TranslateText(QStringLiteral("DefineBreedTxt")));
    resize(429, 207);
    setMinimumSize(429, 207);

    gbBreed = new QGroupBox(this);
    vlBreed = new QTableWidget(rowCount, 2, gbBreed);
    vlBreed->setHorizontalHeaderLabels(
        {TranslateText(QStringLiteral("PropertyTxt")), TranslateText(QStringLiteral("ValueTxt"))});
    vlBreed->verticalHeader()->hide();
    vlBreed->horizontalHeader()->setStretchLastSection(true);
    vlBreed->setSelectionMode(QAbstractItemView::SingleSelection);
    vlBreed->setEditTriggers(QAbstractItemView::AllEditTriggers);
    vlBreed->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vlBreed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vlBreed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QString keys[rowCount] = {
        TranslateText(QStringLiteral("BreedNameTxt")),
        TranslateText(QStringLiteral("AdultMaleWeightTxt")) + KKiloRange,
        TranslateText(QStringLiteral("AdultFemaleWeightTxt")) + KKiloRange,
        TranslateText(QStringLiteral("BloodTypeTxt"))};
    for (int row = 0; row < rowCount; ++row) {
        vlBreed->setItem(row, 0, KeyItem(keys[row]));
        vlBreed->setItem(row, 1, new QTableWidgetItem());
    }
    cbBloodType = new QComboBox(vlBreed);
    for (TBloodType bt : {btColdBlood, btWarmBlood, btFullBlood})
        cbBloodType->addItem(BloodTypeKeyName(bt));
    vlBreed->setCellWidget(rowBloodType, 1, cbBloodType);
    vlBreed->resizeColumnToContents(0);

    auto* groupLayout = new QVBoxLayout(gbBreed);
    groupLayout->addWidget(vlBreed);

    btnSave = new QPushButton(TranslateText(QStringLiteral("SaveBreedDataTxt")), this);
    btnCancel = new QPushButton(TranslateText(QStringLiteral("CancelTxt")), this);
    btnSave->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbBreed);
    layout->addLayout(buttons);

    connect(btnSave, &QPushButton::clicked, this, &TfrmDefineBreed::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDefineBreed::btnCancelClick);
}

void TfrmDefineBreed::showEvent(QShowEvent* event)
{
    FillGrid();
    QDialog::showEvent(event);
}

void TfrmDefineBreed::FillGrid()
{
    if (!Breed) {
        ClearGrid();
        return;
    }
    vlBreed->item(rowName, 1)->setText(Breed->DisplayName(ActiveCountry));
    vlBreed->item(rowMaleWeight, 1)->setText(QString::number(Breed->MaleWeight, 'f', 0));
    vlBreed->item(rowFemaleWeight, 1)->setText(QString::number(Breed->FemaleWeight, 'f', 0));
    cbBloodType->setCurrentText(BloodTypeKeyName(Breed->BloodType));
    vlBreed->resizeColumnToContents(0);
}

void TfrmDefineBreed::ClearGrid()
{
    for (int row = 0; row < rowCount; ++row)
        if (row != rowBloodType)
            vlBreed->item(row, 1)->setText(QString());
    cbBloodType->setCurrentIndex(0);
}

QString TfrmDefineBreed::RowValue(TRow Row) const
{
    if (Row == rowBloodType)
        return cbBloodType->currentText();
    return vlBreed->item(Row, 1)->text();
}

void TfrmDefineBreed::btnSaveClick()
{
    setResult(QDialog::Rejected);
    vlBreed->setCurrentCell(-1, -1); // commits an open editor
    QString name = RowValue(rowName).trimmed();
    if (name.startsWith(u'_'))
        name.remove(0, 1);
    if (name.isEmpty()) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("BreedNameTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));
        return;
    }
    const QString maleText = RowValue(rowMaleWeight);
    const QString femaleText = RowValue(rowFemaleWeight);
    const double male = TextToFloat(maleText);
    const double female = TextToFloat(femaleText);
    const auto inRange = [](double w) { return w >= KMinAdultWeight && w <= KMaxAdultWeight; };
    if (!IsNumericText2(maleText) || !IsNumericText2(femaleText) || !inRange(male) || !inRange(female)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(": ")
                                   + TranslateText(QStringLiteral("AdultWeightExpectedTxt")));
        return;
    }
    if (Breed) {
        Breed->GlobalName = u'_' + name;
        Breed->MaleWeight = male;
        Breed->FemaleWeight = female;
        Breed->BloodType = BloodTypeFromKeyName(RowValue(rowBloodType));
        Breed->SetAliasName(ActiveCountry, name);
    }
    ClearGrid();
    accept();
}

void TfrmDefineBreed::btnCancelClick()
{
    ClearGrid();
    reject();
}
