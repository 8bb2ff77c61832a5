// The contact combo box: the list narrows to the names holding the typed text, Enter
// stays in the box and a choice from the list is not filtered again.
#include "output/contacts/AdrObj.h"
#include "output/ui/contacts/uContactCombo.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Collects the box's entries in row order, so a test can compare the filtered list with an exact
// expected list, or with ContactNameList() when nothing filters it.
QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

class ContactComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names cover the matching rules: "aN" keeps Anna Berg, Hans Olsen and BANAN without
        // regard to case, and "Ånund" starts with a letter outside A to Z.
        ContactNameList() = {QStringLiteral("Anna Berg"), QStringLiteral("Hans Olsen"), QStringLiteral("Per"),
                             QStringLiteral("Ånund"), QStringLiteral("BANAN")};
        auto* layout = new QVBoxLayout(&FDialog);
        FBox = new TContactComboBox(&FDialog);
        layout->addWidget(FBox);
        // Enter that reached the dialog would press this default button and accept the dialog,
        // setting result() to 1, which is what EnterNeverClosesTheDialog looks for.
        FDefault = new QPushButton(QStringLiteral("OK"), &FDialog);
        FDefault->setDefault(true);
        QObject::connect(FDefault, &QPushButton::clicked, &FDialog, &QDialog::accept);
        layout->addWidget(FDefault);
        FDialog.show();
        FDialog.activateWindow();
        // Focus checks and the focus-out on leaving need the dialog to be the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&FDialog));
        FBox->setFocus();
    }
    void TearDown() override
    {
        // Typing can leave the popup open, so it is closed before the dialog is destroyed.
        FBox->hidePopup();
    }

    QDialog FDialog;
    TContactComboBox* FBox = nullptr;
    QPushButton* FDefault = nullptr;
};

TEST_F(ContactComboTest, TypingNarrowsTheListAndEmptyingShowsAll)
{
    QTest::keyClicks(FBox->lineEdit(), QStringLiteral("aN"));
    EXPECT_EQ(Items(*FBox), (QStringList{QStringLiteral("Anna Berg"), QStringLiteral("Hans Olsen"),
                                         QStringLiteral("BANAN")}));
    EXPECT_EQ(FBox->currentText(), QStringLiteral("aN"));
    // Refilling the list keeps the cursor after the typed text, here at 2.
    EXPECT_EQ(FBox->lineEdit()->cursorPosition(), 2);
    EXPECT_TRUE(FBox->view()->isVisible());

    QTest::keyClick(FBox->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(FBox->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Items(*FBox), ContactNameList());
    EXPECT_TRUE(FBox->currentText().isEmpty());

    QTest::keyClicks(FBox->lineEdit(), QStringLiteral("å"));
    EXPECT_TRUE(Items(*FBox).isEmpty()); // only A to Z are compared without case
}

TEST_F(ContactComboTest, EnterNeverClosesTheDialog)
{
    QTest::keyClicks(FBox->lineEdit(), QStringLiteral("Per"));
    // With the popup closed, the keys reach the line edit and not the list view.
    FBox->hidePopup();
    QTest::qWait(1);
    QTest::keyClick(FBox->lineEdit(), Qt::Key_Return);
    QTest::keyClick(FBox->lineEdit(), Qt::Key_Enter);
    EXPECT_TRUE(FDialog.isVisible());
    EXPECT_EQ(FDialog.result(), 0);
}

TEST_F(ContactComboTest, ChoosingAnEntryDoesNotFilterAgain)
{
    QSignalSpy closeUps(FBox, &TContactComboBox::CloseUp);
    QTest::keyClicks(FBox->lineEdit(), QStringLiteral("an"));
    ASSERT_EQ(FBox->count(), 3);
    ASSERT_TRUE(FBox->view()->isVisible());
    // Row 1 of the list narrowed by "an" is "Hans Olsen".
    FBox->view()->setCurrentIndex(FBox->model()->index(1, 0));
    QTest::keyClick(FBox->view(), Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(FBox->currentText(), QStringLiteral("Hans Olsen"));
    // Filtering again on "Hans Olsen" would leave 1 entry, so the count of 3 shows the choice was
    // not filtered.
    EXPECT_EQ(FBox->count(), 3);
    EXPECT_EQ(closeUps.count(), 1);
    EXPECT_FALSE(FBox->JustClosedUp());
    EXPECT_TRUE(FDialog.isVisible());
}

TEST_F(ContactComboTest, LeavingTrimsTheTextAndOffersAllNames)
{
    QSignalSpy exits(FBox, &TContactComboBox::Exit);
    FBox->lineEdit()->setText(QStringLiteral(" Per "));
    ASSERT_TRUE(FBox->hasFocus());
    EXPECT_EQ(FBox->count(), 0); // text set by code does not fill the list
    // Tabbing to OK makes the box lose focus; qWait lets that event run before the checks.
    FDefault->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    EXPECT_EQ(FBox->currentText(), QStringLiteral("Per"));
    EXPECT_EQ(Items(*FBox), ContactNameList());
    EXPECT_GE(exits.count(), 1);
}

} // namespace
