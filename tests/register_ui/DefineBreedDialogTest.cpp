// The define-breed dialog: what a save stores in the breed and when it stays open.
#include "foundation/text/ComRut.h"
#include "common/RecordingNotifier.h"
#include "register/breeds/uBreed.h"
#include "register/ui/breeds/uDefBreed.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TBreed SampleBreed()
{
    TBreed breed;
    breed.BreedID = -3;
    breed.GlobalName = QStringLiteral("_Fjord");
    breed.MaleWeight = 520.4;
    breed.FemaleWeight = 465.6;
    breed.BloodType = btColdBlood;
    breed.SetAliasName(44, QStringLiteral("Fjord"));
    return breed;
}

QString WeightMessage()
{
    return TranslateText(QStringLiteral("ErrorTxt")) + QStringLiteral(": ")
           + TranslateText(QStringLiteral("AdultWeightExpectedTxt"));
}

} // namespace

TEST(DefineBreedDialogTest, ShowsTheBreedInTheGrid)
{
    TBreed breed = SampleBreed();
    TfrmDefineBreed dialog;
    dialog.Breed = &breed;
    dialog.ActiveCountry = 44;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.vlBreed->columnCount(), 2);
    EXPECT_EQ(dialog.RowValue(TfrmDefineBreed::rowName), QStringLiteral("Fjord"));
    EXPECT_EQ(dialog.RowValue(TfrmDefineBreed::rowMaleWeight), QStringLiteral("520"));
    EXPECT_EQ(dialog.RowValue(TfrmDefineBreed::rowFemaleWeight), QStringLiteral("466"));
    EXPECT_EQ(dialog.vlBreed->item(TfrmDefineBreed::rowFemaleWeight, 0)->text(),
              TranslateText(QStringLiteral("AdultFemaleWeightTxt")) + QStringLiteral(" (100 - 1200 kg)"));
    EXPECT_EQ(dialog.vlBreed->cellWidget(TfrmDefineBreed::rowBloodType, 1), dialog.cbBloodType);
    EXPECT_EQ(dialog.cbBloodType->currentText(), QStringLiteral("Coldblood"));
    EXPECT_EQ(dialog.cbBloodType->count(), 3);
    const QString shots = qEnvironmentVariable("LYNVALE_SHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        dialog.grab().save(QDir(shots).filePath(QStringLiteral("define-breed.png")));
}

TEST(DefineBreedDialogTest, SaveStoresOnlyWhenEveryCheckPasses)
{
    struct TCase {
        const char* Name;
        const char* Male;
        const char* Female;
        bool Accepted;
        const char* GlobalName; // when accepted
        const char* Alias;
    };
    const TCase cases[] = {
        {"_Arab", "450", "420", true, "_Arab", "Arab"},
        {"Arab", "450", "420", true, "_Arab", "Arab"},
        {"Arab", "100", "1200", true, "_Arab", "Arab"},
        {"Arab", " 1200 ", "100,0", true, "_Arab", "Arab"},
        {"", "450", "420", false, nullptr, nullptr},
        {"_", "450", "420", false, nullptr, nullptr},
        {"Arab", "1201", "420", false, nullptr, nullptr},
        {"Arab", "450", "99", false, nullptr, nullptr},
        {"Arab", "", "420", false, nullptr, nullptr},
        {"Arab", "4x0", "420", false, nullptr, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Name, c.Male, c.Female).toStdString());
        TRecordingNotifier notifier;
        TBreed breed = SampleBreed();
        TfrmDefineBreed dialog;
        dialog.Breed = &breed;
        dialog.ActiveCountry = 47;
        dialog.show();
        dialog.vlBreed->item(TfrmDefineBreed::rowName, 1)->setText(QString::fromUtf8(c.Name));
        dialog.vlBreed->item(TfrmDefineBreed::rowMaleWeight, 1)->setText(QString::fromUtf8(c.Male));
        dialog.vlBreed->item(TfrmDefineBreed::rowFemaleWeight, 1)->setText(QString::fromUtf8(c.Female));
        dialog.cbBloodType->setCurrentText(QStringLiteral("Fullblood"));
        QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
        if (c.Accepted) {
            EXPECT_TRUE(notifier.Messages.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(breed.GlobalName, QString::fromUtf8(c.GlobalName));
            EXPECT_EQ(breed.Alias[47], QString::fromUtf8(c.Alias));
            EXPECT_EQ(breed.Alias[44], QStringLiteral("Fjord"));
            EXPECT_DOUBLE_EQ(breed.MaleWeight, TextToFloat(QString::fromUtf8(c.Male)));
            EXPECT_EQ(breed.BloodType, btFullBlood);
        } else {
            ASSERT_EQ(notifier.Messages.size(), 1);
            if (QString::fromUtf8(c.Name).remove(u'_').isEmpty())
                EXPECT_EQ(notifier.Messages[0], TranslateText(QStringLiteral("BreedNameTxt")) + u' '
                                                    + TranslateTextLowerFirst(QStringLiteral("MissingTxt")));
            else
                EXPECT_EQ(notifier.Messages[0], WeightMessage());
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // A refused save, then Cancel, leaves the breed as it was.
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(breed.GlobalName, QStringLiteral("_Fjord"));
            EXPECT_DOUBLE_EQ(breed.MaleWeight, 520.4);
            EXPECT_DOUBLE_EQ(breed.FemaleWeight, 465.6);
            EXPECT_EQ(breed.BloodType, btColdBlood);
            EXPECT_FALSE(breed.HasAliasCountry(47));
        }
    }
}
