// A weight the program makes up in the user's place (an adult read without weights, a young
// horse without any) in the running program: the start, each page of the horse window, the
// body-weight page and the close show it and ask nothing about it, add no weight to the
// register's file and leave that file byte for byte; a weight the user gave and left
// unmarked is still asked about, and a weight the user types over the made-up one is stored.

#include "BoxWatch.h"

#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/UnchangedYardChecks.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The element of the horse named Name in the register's text Yard, from its name on.
qsizetype MadeUpHorseAt(const QByteArray& Yard, const QString& Name)
{
    return Yard.indexOf("<Name0>" + Name.toUtf8() + "</Name0>");
}

// Text with the element Tag of the horse Name (its first after the name) holding Value.
QByteArray WithHorseValue(QByteArray Yard, const QString& Name, const QByteArray& Tag, const QByteArray& Value)
{
    const qsizetype horse = MadeUpHorseAt(Yard, Name);
    const qsizetype from = Yard.indexOf('<' + Tag + '>', horse) + Tag.size() + 2;
    const qsizetype to = Yard.indexOf("</" + Tag + '>', from);
    return Yard.replace(from, to - from, Value);
}

// The Weight rows of the horse Name in the register's text, each trimmed, one a line.
std::string MadeUpWeightRows(const QByteArray& Yard, const QString& Name)
{
    const qsizetype horse = MadeUpHorseAt(Yard, Name);
    const qsizetype from = Yard.indexOf("<BodyWeights>", horse);
    const qsizetype to = Yard.indexOf("</BodyWeights>", from);
    QByteArrayList rows;
    for (const QByteArray& line : Yard.mid(from, to - from).split('\n'))
        if (line.trimmed().startsWith("<Weight "))
            rows << line.trimmed();
    return rows.join('\n').toStdString();
}

// The horses of the table, as the demo yard becomes them.
struct TMadeUpHorse {
    const char* Name;
    const char* Kind;
    bool Young;
    const char* Born;          // a young horse's birth date, dd/mm/yyyy
    QByteArray Weights;        // what its BodyWeights element holds
    bool UsersUnmarked = false; // its last weight is one the user gave, not marked weighed
    QByteArray Correction = {}; // its body-condition correction, when between the bar's steps
};

const TMadeUpHorse MadeUpHorses[] = {
    {"Tinka", "adult read without weights, corrected -12.5 %", false, nullptr, "\n", false, "-0.125"},
    {"Blakken", "young horse in its 4th month without weights", true, "10/09/2026", "\n"},
    {"Flekka", "young horse in its 8th month without weights", true, "28/04/2026", "\n"},
    {"Storm", "young horse in its 20th month without weights", true, "20/04/2025", "\n"},
    {"Svarten", "young horse in its 30th month without weights", true, "20/06/2024", "\n"},
    {"Rapp Tor", "adult with weights the user gave, not marked weighed", false, nullptr,
     "\n              <Weight Date=\"01/11/2026\" Kg=\"561\" RegBW=\"0\" />"
     "\n              <Weight Date=\"07/12/2026\" Kg=\"563\" RegBW=\"0\" />\n",
     true},
};

class MadeUpWeightDoorsTest : public TProgramStartTest {
protected:
    // The demo yard with the table's horses, read by the program at its start.
    static QByteArray Yard()
    {
        QByteArray yard = ReadFileBytes(DemoYardFile("UserData.xml"));
        for (const TMadeUpHorse& h : MadeUpHorses) {
            const QString name = QString::fromUtf8(h.Name);
            yard = WithHorseValue(yard, name, "BodyWeights", h.Weights);
            if (!h.Correction.isEmpty())
                yard = WithHorseValue(yard, name, "UserDefEnergyFactor", h.Correction);
            if (h.Young) {
                yard = WithHorseValue(yard, name, "AnimalCategory", "Young");
                yard = WithHorseValue(yard, name, "BirthDate", h.Born);
            }
        }
        return yard;
    }
    Tmainform& StartedOverTheYard()
    {
        SetFixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        WriteFileBytes(UserAccountFileName(), ReadFileBytes(DemoYardFile("UserAccount.xml")));
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), Yard());
        {
            TRecordingNotifier notifier;
            Program.Splash->lblStartDblClick();
            for (const auto& question : notifier.Questions)
                ADD_FAILURE() << "the start asked: " << question.Text.toStdString();
        }
        Tmainform& main = *Program.MainForm;
        main.resize(1600, 970);
        QApplication::setActiveWindow(&main);
        Settle();
        return main;
    }
    static TfrmHorse* Open(Tmainform& Main, THorse& Horse)
    {
        Horse.ShowfrmHorseInfo();
        Settle();
        return qobject_cast<TfrmHorse*>(Main.mdiArea->activeSubWindow());
    }
    // Ctrl+F4 where the focus is; true when the window closed.
    static bool CloseByKeys(Tmainform& Main, TfrmHorse* Window)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Window, Qt::Key_F4, Qt::ControlModifier);
        Settle();
        return !Main.mdiArea->subWindowList().contains(Window);
    }
    // The body-weight page opened by its button on the overview, the table's last row
    // clicked and left for the girth field, as the user goes through it.
    static QTableView* ThroughTheWeightTable(TfrmHorse* Window)
    {
        Window->findChild<QPushButton*>(QStringLiteral("btnBodyWeight"))->click();
        Settle();
        auto* table = Window->findChild<QTableView*>(QStringLiteral("otWeights"));
        if (!table || table->model()->rowCount() == 0)
            return table;
        const int last = table->model()->rowCount() - 1;
        const QModelIndex cell = table->model()->index(last, TBodyWeightsModel::colWeight);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
        Settle();
        QTest::mouseClick(Window->findChild<QLineEdit*>(QStringLiteral("nfChestGirth")), Qt::LeftButton);
        Settle();
        return table;
    }

    TRecordingHtmlViews HtmlViews;
};

// The doors × the horses: each door must ask nothing about a made-up weight (the question
// about an unmarked weight still comes for the user's own), add no weight row and leave
// UserData.xml byte for byte. The questions are answered as Return answers them (Ja), so a
// question that should not come also shows in the file; the user's own unmarked weight is
// answered Nei. Last, a weight typed over the made-up one is stored at the close's Ja.
TEST_F(MadeUpWeightDoorsTest, AMadeUpWeightIsShownButNeverAskedAboutNorStored)
{
    const QByteArray seed = Yard();
    Tmainform& main = StartedOverTheYard();
    const QString weighed = TranslateText(QStringLiteral("UncheckedWeightsAreNotSavedTxt"));

    // The start: the file the start's reading leaves holds each horse's weights as they were.
    ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    QByteArray file = ReadFileBytes(UserDataFileName());
    for (const TMadeUpHorse& h : MadeUpHorses) {
        SCOPED_TRACE(std::string("the start, ") + h.Kind);
        EXPECT_EQ(MadeUpWeightRows(file, QString::fromUtf8(h.Name)), MadeUpWeightRows(seed, QString::fromUtf8(h.Name)));
    }

    enum TDoor { dPages, dWeightPage };
    const std::pair<TDoor, const char*> doors[] = {{dPages, "every other page, then Ctrl+F4"},
                                                    {dWeightPage, "the body-weight page, then Ctrl+F4"}};
    for (const auto& [door, doorName] : doors)
        for (const TMadeUpHorse& h : MadeUpHorses) {
            const QString name = QString::fromUtf8(h.Name);
            SCOPED_TRACE(std::string(doorName) + ", " + h.Kind);
            THorse* horse = HorseNamed(main, name);
            ASSERT_TRUE(horse);
            const bool asks = h.UsersUnmarked && door == dWeightPage;
            TRecordingNotifier notifier(TDialogAnswer::Yes);
            if (asks)
                notifier.Answers = {TDialogAnswer::No};
            TAnsweringCloseAsker asker; // Ja
            TBoxWatch watch;
            watch.Start(200);

            TfrmHorse* window = Open(main, *horse);
            ASSERT_TRUE(window);
            if (door == dPages) {
                for (const THorsePage p : {hpOverview, hpProperties, hpDiary, hpTreatments, hpReports, hpRequirements,
                                           hpSelectFeeds, hpAllocateFeed, hpRation, hpNutrientGraphics, hpMealSheet,
                                           hpMobileRation, hpRationHistory, hpOverview}) {
                    window->ShowPage(p);
                    Settle();
                }
            } else {
                QTableView* table = ThroughTheWeightTable(window);
                ASSERT_TRUE(table);
                // The page shows the weight the horse has: a made-up one of today, unmarked.
                const QAbstractItemModel* rows = table->model();
                ASSERT_GT(rows->rowCount(), 0);
                const int last = rows->rowCount() - 1;
                if (!h.UsersUnmarked) {
                    EXPECT_EQ(rows->rowCount(), 1);
                    EXPECT_EQ(rows->index(last, TBodyWeightsModel::colDate).data().toDate(), ClockToday());
                    EXPECT_EQ(rows->index(last, TBodyWeightsModel::colWeight).data().toInt(),
                              int(std::nearbyint(horse->MadeUpBodyWeight(DateToDelphiSerial(ClockToday())))));
                }
                EXPECT_EQ(rows->index(last, TBodyWeightsModel::colObserved).data(Qt::CheckStateRole).toInt(),
                          Qt::Unchecked);
            }
            EXPECT_TRUE(CloseByKeys(main, window));

            QStringList asked;
            for (const auto& q : notifier.Questions)
                asked << q.Caption + QStringLiteral(" / ") + q.Text;
            if (asks) {
                ASSERT_EQ(notifier.Questions.size(), 1) << asked.join(u'\n').toStdString();
                EXPECT_EQ(notifier.Questions.at(0).Caption, weighed);
            } else {
                EXPECT_TRUE(asked.isEmpty()) << asked.join(u'\n').toStdString();
            }
            EXPECT_TRUE(asker.Asked.isEmpty()) << "the close asked";
            EXPECT_TRUE(watch.Boxes.isEmpty()) << watch.Boxes.join(u'\n').toStdString();
            ASSERT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
            const QByteArray after = ReadFileBytes(UserDataFileName());
            EXPECT_EQ(MadeUpWeightRows(after, name), MadeUpWeightRows(seed, name));
            ExpectSameLines(file, after);
            file = after;
        }

    // A weight typed over the made-up one is the user's: an adult's is asked about (Ja marks
    // it weighed), and the close's Ja stores it.
    struct TTyped {
        const char* Name;
        const char* Kg;
        bool Asked;
        QByteArray Row;
    };
    const TTyped typed[] = {{"Tinka", "185", true, R"(<Weight Date="15/12/2026" Kg="185" RegBW="1" />)"},
                            {"Blakken", "120", false, R"(<Weight Date="15/12/2026" Kg="120" RegBW="0" />)"}};
    for (const TTyped& t : typed) {
        SCOPED_TRACE(std::string("typed over, ") + t.Name);
        const QString name = QString::fromUtf8(t.Name);
        THorse* horse = HorseNamed(main, name);
        ASSERT_TRUE(horse);
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        TAnsweringCloseAsker asker;
        TfrmHorse* window = Open(main, *horse);
        ASSERT_TRUE(window);
        window->findChild<QPushButton*>(QStringLiteral("btnBodyWeight"))->click();
        Settle();
        auto* table = window->findChild<QTableView*>(QStringLiteral("otWeights"));
        ASSERT_TRUE(table && table->model()->rowCount() == 1);
        const QModelIndex cell = table->model()->index(0, TBodyWeightsModel::colWeight);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
        QTest::keyClick(table, Qt::Key_F2);
        ASSERT_TRUE(QApplication::focusWidget() && table->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(t.Kg));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
        QTest::mouseClick(window->findChild<QLineEdit*>(QStringLiteral("nfChestGirth")), Qt::LeftButton);
        Settle();
        EXPECT_EQ(notifier.Questions.size(), t.Asked ? 1 : 0);
        EXPECT_TRUE(CloseByKeys(main, window));
        EXPECT_EQ(asker.Asked, QStringList{name});
        EXPECT_EQ(MadeUpWeightRows(ReadFileBytes(UserDataFileName()), name), t.Row.toStdString());
    }
}

} // namespace
