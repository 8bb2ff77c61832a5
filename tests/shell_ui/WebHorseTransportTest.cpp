// The transport-stable side of the web-horse center against the stand-in server: the
// panels follow the selection and the prepared stable, the buttons prepare, confirm and
// transfer, a right click gives a handled horse back, closing discards.
#include "common/StandInServerTest.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "shell/ui/webhorse/frmWebHorseCenter.h"
#include "register/stable/uStableCollection.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class WebHorseTransportTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TStandInServerTest::SetUp();
        ASSERT_TRUE(FRoot.IsValid());
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
    }
    void TearDown() override
    {
        CancelTransportStables();
        GFeedCollection().reset();
        TStandInServerTest::TearDown();
    }
    static int RowOf(const TfrmWebHorse& Form, const QString& HorseName)
    {
        for (int row = 0; row < Form.lvWebHorses->rowCount(); ++row)
            if (Form.lvWebHorses->item(row, TfrmWebHorse::colHorse)->text() == HorseName)
                return row;
        return -1;
    }
    static void SelectRows(TfrmWebHorse& Form, const QStringList& HorseNames)
    {
        for (const QString& name : HorseNames) {
            const int row = RowOf(Form, name);
            ASSERT_GE(row, 0) << name.toStdString();
            Form.lvWebHorses->selectionModel()->select(Form.lvWebHorses->model()->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    TTempDataRoot FRoot;
    TRecordingMainWindowServices FMain;
    TRecordingNotifier FNotifier;
};

TEST_F(WebHorseTransportTest, PrepareConfirmAndTransferThroughTheButtons)
{
    TfrmWebHorse form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.btnLoadOverviewClick();
    ASSERT_EQ(form.lvWebHorses->rowCount(), 6);
    EXPECT_FALSE(form.paActiveStable->isVisible());
    EXPECT_FALSE(form.paTransfer->isVisible());

    SelectRows(form, {QStringLiteral("Bella"), QStringLiteral("Storm")});
    EXPECT_TRUE(form.paActiveStable->isVisible());
    EXPECT_FALSE(form.edStableName->isVisible());
    QTest::mouseClick(form.btnMakeTransportStable, Qt::LeftButton);
    ASSERT_TRUE(form.Transport.IsPreparing());
    EXPECT_EQ(form.edStableName->text(), form.Transport.ActiveStable->Name());
    EXPECT_TRUE(form.edStableName->isVisible());
    EXPECT_FALSE(form.btnMakeTransportStable->isEnabled());
    EXPECT_TRUE(form.meLogg->toPlainText().contains(form.edStableName->text()
                                                    + QStringLiteral(": ChangeNameAndSelectQuickFeedListTxt")));
    SaveShot(form, QStringLiteral("webhorse-transport-prepare"));

    form.edStableName->setText(QStringLiteral("Autumn horses"));
    QTest::mouseClick(form.btnStableOK, Qt::LeftButton);
    EXPECT_FALSE(form.Transport.IsPreparing());
    EXPECT_EQ(form.lvWebHorses->rowCount(), 4);
    EXPECT_LT(RowOf(form, QStringLiteral("Bella")), 0);
    ASSERT_EQ(TransportStables().size(), 1u);
    EXPECT_EQ(TransportStables().front()->ActiveHorseCount(), 2);
    EXPECT_TRUE(form.paTransfer->isVisible());
    EXPECT_FALSE(form.paActiveStable->isVisible());
    EXPECT_TRUE(form.btnMakeTransportStable->isEnabled());
    EXPECT_TRUE(form.meLogg->toPlainText().contains(QStringLiteral("StablesReadyForTransferTxt (1)\n1  Autumn horses - HorsesTxt: 2")));
    QCoreApplication::processEvents();
    SaveShot(form, QStringLiteral("webhorse-transport-ready"));

    QTest::mouseClick(form.btnTransferTotvAll, Qt::LeftButton);
    EXPECT_TRUE(TransportStables().empty());
    ASSERT_EQ(FMain.Tree.size(), 1);
    EXPECT_EQ(FMain.Tree.front()->Name(), QStringLiteral("Autumn horses"));
    EXPECT_EQ(GStableCollection().TotalCount(), 1);
    EXPECT_EQ(form.FNewWebHorses, 4);
    EXPECT_FALSE(form.paTransfer->isVisible());
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(WebHorseTransportTest, ARightClickGivesAHandledHorseBackAndClosingDiscards)
{
    auto form = std::make_unique<TfrmWebHorse>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->btnLoadOverviewClick();
    form->cbShowNewHorseCases->setChecked(false);
    ASSERT_EQ(form->lvWebHorses->rowCount(), 8);

    // A right click on an unhandled row asks nothing.
    const auto rightClick = [&form](int row) {
        const QRect cell = form->lvWebHorses->visualItemRect(form->lvWebHorses->item(row, TfrmWebHorse::colHorse));
        QTest::mouseClick(form->lvWebHorses->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    };
    rightClick(RowOf(*form, QStringLiteral("Bella")));
    EXPECT_TRUE(FNotifier.Questions.isEmpty());

    FNotifier.Answers << TDialogAnswer::Yes;
    rightClick(RowOf(*form, QStringLiteral("Molly")));
    ASSERT_EQ(FNotifier.Questions.size(), 1);
    EXPECT_EQ(FNotifier.Questions.front().Caption, QStringLiteral("Molly"));
    const int molly = RowOf(*form, QStringLiteral("Molly"));
    ASSERT_GE(molly, 0);
    EXPECT_TRUE(form->lvWebHorses->item(molly, TfrmWebHorse::colHandledBy)->text().isEmpty());

    // A confirmed stable goes with the window.
    SelectRows(*form, {QStringLiteral("Lilja")});
    form->btnMakeTransportStableClick();
    form->btnStableOKClick();
    ASSERT_EQ(TransportStables().size(), 1u);
    form.reset();
    EXPECT_TRUE(TransportStables().empty());
    EXPECT_TRUE(FMain.Tree.isEmpty());
}

} // namespace
