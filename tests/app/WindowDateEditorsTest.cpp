// Every date and time editor of the windows, found by walking them as a user sees them (the
// walk of WindowWalk.h): a horse window of each category the demo yard holds and a stable
// window, the grids' date and time columns and the date and time fields the walk takes; and
// the date dialogs their commands open (a treatment done, a new horse).
//
// Each editor is typed into with real keys as a user types a date: in the language's form
// with separators, without them, with short parts, in English after the language is changed;
// a date that does not exist, one cut short, and one typed and dropped by Escape. A field is
// left by Tab, a cell by Return, a dialog by Return. What the window then holds is exactly
// the date typed, with no message; for the texts that are no date, and a date its page
// refuses (a mating or foaling date after tomorrow), the date it held and one message; after
// Escape, the date it held and none. The last date typed is what the window shows once
// closed with Yes and opened again (an editor whose value is not seen there is named, and
// why), and, for a date a page refuses, what the stored file holds. The dates typed lie a
// few weeks before the one shown, or after it for an editor of days to come (named), so that
// every page takes them.

#include "WindowWalk.h"

#include "common/TestFiles.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uUserData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDomDocument>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Editors whose value is not seen again in the window opened anew: no check after it is.
const char* const KNotSeenAgain[] = {
    // The stable's treatments report: the day up to which planned treatments are listed, a
    // setting of the view.
    "dtpFutureReportingDate",
    // A treatment's planned date: the window opened anew shows the treatment stored, whose
    // planned date is no longer edited (the editor a new treatment opens shows its own).
    "dtpPlannedDate",
};

// Editors of days to come: the dates typed lie after the one shown.
const char* const KDaysToCome[] = {
    // A quarantine's end: a day past ends no quarantine, and the editor shows today again.
    "dtpOKToStartDate",
    // The day up to which the stable's planned treatments are listed.
    "dtpFutureReportingDate",
    // A treatment planned.
    "dtpPlannedDate",
};

// Editors whose page refuses dates of their own rule, with a date it refuses (days from
// today), the horse's value in the stored file that holds their date, and whether the
// message names the date typed.
struct TPageRule {
    const char* Name;
    int RefusedDays;
    const char* Stored;
    bool TellsTyped;
};
const TPageRule KRefusedByThePage[] = {
    // A mating date after tomorrow.
    {"dtpMatingDate", 4, "MatingDate", true},
    // A foaling date after tomorrow.
    {"dtpPartusDate", 4, "PartusDate", false},
};

const TPageRule* PageRuleOf(const QString& Name)
{
    for (const TPageRule& rule : KRefusedByThePage)
        if (Name == QLatin1String(rule.Name))
            return &rule;
    return nullptr;
}

// The date the stored file holds in the animal data of the horse Name (Value: "MatingDate"
// …); null when it holds no such horse.
QDate StoredHorseDate(const QString& Name, const char* Value)
{
    QDomDocument document;
    if (!document.setContent(ReadFileBytes(UserDataFileName())))
        return QDate();
    const QDomNodeList horses = document.elementsByTagName(QStringLiteral("Horse"));
    for (int i = 0; i < horses.size(); ++i) {
        const QDomElement horse = horses.at(i).toElement();
        if (horse.firstChildElement(QStringLiteral("Name0")).text() == Name)
            return QDate::fromString(
                horse.firstChildElement(QStringLiteral("AnimalData")).firstChildElement(QLatin1String(Value)).text(),
                QStringLiteral("dd/MM/yyyy"));
    }
    return QDate();
}

template <std::size_t N>
bool NamedIn(const char* const (&Names)[N], const QString& Name)
{
    return std::any_of(std::begin(Names), std::end(Names), [&](const char* N2) { return Name == QLatin1String(N2); });
}

// A date as typed in a form: "dd.MM.yyyy", "ddMMyyyy", "d.M.yyyy", "dd/MM/yyyy".
QString Typed(const QDate& Date, const char* Form) { return QLocale::c().toString(Date, QLatin1String(Form)); }

// What a case types, and what the editor's window holds after it.
struct TDateCase {
    std::string What;
    QString Keys;
    std::optional<QDateTime> Expected; // none: the value held before
    int Messages = 0;
    bool Escape = false;
    bool TellsTyped = true; // the message names what was typed
};

class WindowDateEditorsTest : public TWindowWalkTest {
public:
    // The windows whose editors are walked: a horse of each category, the first stable.
    QList<TWindowKind> Windows()
    {
        QList<TWindowKind> kinds;
        QSet<int> categories;
        for (TStable* stable : Main().TreeStables())
            for (const QString& name : stable->ActiveHorseList()) {
                THorse* horse = stable->GetHorse(name);
                if (!horse || categories.contains(horse->Data.AnimalCategory))
                    continue;
                categories << horse->Data.AnimalCategory;
                kinds << TWindowKind{"horse " + horse->Name().toStdString(), [horse](TWindowWalkTest& T) -> QWidget* {
                                         horse->ShowfrmHorseInfo();
                                         return T.ActiveWindow();
                                     }};
            }
        if (!Main().TreeStables().isEmpty()) {
            TStable* stable = Main().TreeStables().first();
            kinds << TWindowKind{"stable " + stable->Name().toStdString(), [stable](TWindowWalkTest& T) -> QWidget* {
                                     stable->ShowfrmStableInfo();
                                     return T.ActiveWindow();
                                 }};
        }
        return kinds;
    }

    // Window closed, what it holds kept (Keep) or let go.
    void Close(QWidget* Window, bool Keep)
    {
        User().HorseClose = Keep ? hcSave : hcKeepLastSaved;
        const QPointer<QWidget> window(Window);
        Window->close();
        Settle();
        EXPECT_FALSE(window && window->isVisible()) << "the window stays open " << Watch.Boxes.join(u' ').toStdString();
    }

    // The first row of Grid whose cell in Column holds a date or time to type.
    static QModelIndex DateCell(const QTableView* Grid, int Column)
    {
        const QAbstractItemModel* model = Grid->model();
        for (int r = 0; model && r < model->rowCount(Grid->rootIndex()); ++r) {
            const QModelIndex cell = model->index(r, Column, Grid->rootIndex());
            const int type = cell.data(Qt::EditRole).typeId();
            if (!Grid->isRowHidden(r) && (cell.flags() & Qt::ItemIsEditable) &&
                (type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime))
                return cell;
        }
        return QModelIndex();
    }
    // The grid's editor opened on Cell by F2; null when none opens.
    static QWidget* OpenCell(QTableView* Grid, const QModelIndex& Cell)
    {
        Grid->setFocus(Qt::TabFocusReason);
        Grid->setCurrentIndex(Cell);
        Grid->scrollTo(Cell);
        QTest::keyClick(Grid, Qt::Key_F2);
        Settle();
        if (QWidget* focus = QApplication::focusWidget(); focus && Grid->isAncestorOf(focus))
            return focus;
        // The editor open in the grid's cell.
        for (QWidget* w : Grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->geometry().intersects(Grid->visualRect(Cell)))
                return w;
        return nullptr;
    }

    // The walk's step: the date and time fields the window shows (those the walk takes) and
    // each column of a grid shown whose cell opens a date or time editor.
    static void NoteDateEditors(QWidget* Window, QList<TEditorPlace>& Found)
    {
        const auto known = [&Found](const TEditorPlace& Place) {
            return std::any_of(Found.cbegin(), Found.cend(), [&Place](const TEditorPlace& P) {
                return P.Class == Place.Class && P.Name == Place.Name && P.Nth == Place.Nth && P.Column == Place.Column;
            });
        };
        for (QWidget* w : Window->findChildren<QWidget*>()) {
            if (qobject_cast<QDateTimeEdit*>(w)) {
                const TEditorPlace place = PlaceOf(Window, w, -1, -1);
                if (IsShownField(w, Window) && !known(place))
                    Found << place;
                continue;
            }
            auto* grid = dynamic_cast<TGridView*>(w);
            if (!grid || !grid->isVisibleTo(Window) || !grid->isEnabled())
                continue;
            for (int c = 0; grid->model() && c < grid->model()->columnCount(grid->rootIndex()); ++c) {
                const TEditorPlace place = PlaceOf(Window, grid, -1, c);
                const QModelIndex cell = DateCell(grid, c);
                if (!cell.isValid() || grid->isColumnHidden(c) || known(place))
                    continue;
                // Its editor is a date or time editor.
                QWidget* editor = OpenCell(grid, cell);
                const bool dates = qobject_cast<QDateTimeEdit*>(editor) != nullptr;
                if (editor)
                    QTest::keyClick(editor, Qt::Key_Escape);
                Settle();
                if (dates)
                    Found << place;
            }
        }
    }

    // The editor found or shown, if it is enabled.
    static QWidget* Enabled(QWidget* Editor) { return Editor && Editor->isEnabled() ? Editor : nullptr; }
    // The editor at Place in Window, its pages shown, if it is there enabled: no item opened.
    static QWidget* FoundAgain(QWidget* Window, const TEditorPlace& Place)
    {
        ShowPages(Window, Place.Pages);
        return Enabled(Find(Window, Place));
    }
    // Whether the editor at Place takes a time (else a date).
    static bool TakesTime(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Column < 0)
            return !(static_cast<QDateTimeEdit*>(Editor)->displayedSections() & QDateTimeEdit::DateSections_Mask);
        return DateCell(static_cast<QTableView*>(Editor), Place.Column).data(Qt::EditRole).typeId() == QMetaType::QTime;
    }

    // The values a place holds: a field's value, or the values of a grid's column.
    static QList<QDateTime> Values(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Column < 0) {
            auto* edit = static_cast<QDateTimeEdit*>(Editor);
            return {TakesTime(Editor, Place) ? QDateTime(QDate(2000, 1, 1), edit->time()) : QDateTime(edit->date(), QTime(0, 0))};
        }
        auto* grid = static_cast<QTableView*>(Editor);
        QList<QDateTime> values;
        for (int r = 0; r < grid->model()->rowCount(grid->rootIndex()); ++r) {
            const QVariant v = grid->model()->index(r, Place.Column, grid->rootIndex()).data(Qt::EditRole);
            if (v.typeId() == QMetaType::QDate)
                values << QDateTime(v.toDate(), QTime(0, 0));
            else if (v.typeId() == QMetaType::QTime)
                values << QDateTime(QDate(2000, 1, 1), v.toTime());
        }
        std::sort(values.begin(), values.end());
        return values;
    }
    // Values as the test reports them: "2026-12-20", "07:30".
    static std::string Text(const QList<QDateTime>& Values)
    {
        QStringList texts;
        for (const QDateTime& v : Values)
            texts << (v.date() == QDate(2000, 1, 1) ? v.toString(QStringLiteral("HH:mm")) : v.toString(QStringLiteral("yyyy-MM-dd")));
        return texts.join(u' ').toStdString();
    }
    // The value the place's editor opens on: a field's, a grid's first date cell's.
    static QDateTime Held(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Column < 0)
            return Values(Editor, Place).value(0);
        auto* grid = static_cast<QTableView*>(Editor);
        const QVariant v = DateCell(grid, Place.Column).data(Qt::EditRole);
        return v.typeId() == QMetaType::QTime ? QDateTime(QDate(2000, 1, 1), v.toTime()) : QDateTime(v.toDate(), QTime(0, 0));
    }

    // The cases for the editor at Place: Norwegian, or English after the language change.
    // The dates typed lie a few weeks before the one it holds, or after it for an editor of
    // days to come, as the page takes them. Last, for an editor whose page refuses dates of
    // its own rule, one it refuses: the date taken before stays.
    static QList<TDateCase> CasesFor(QWidget* Editor, const TEditorPlace& Place, bool English)
    {
        QList<TDateCase> cases =
            CasesFor(TakesTime(Editor, Place), Held(Editor, Place), English, NamedIn(KDaysToCome, Place.Name));
        if (const TPageRule* rule = PageRuleOf(Place.Name))
            cases << TDateCase{"a date the page refuses",
                               Typed(ClockToday().addDays(rule->RefusedDays), English ? "dd/MM/yyyy" : "dd.MM.yyyy"),
                               {}, 1, false, rule->TellsTyped};
        return cases;
    }
    // The cases for a time (Time) or a date, Held before.
    static QList<TDateCase> CasesFor(bool Time, const QDateTime& Held, bool English, bool Forward)
    {
        if (Time) {
            const QDateTime day(QDate(2000, 1, 1), QTime(0, 0));
            if (English)
                return {{"a time in English", QStringLiteral("6:05"), day.addSecs(6 * 3600 + 5 * 60)},
                        {"a time that does not exist", QStringLiteral("25:00"), {}, 1}};
            return {{"hours and minutes", QStringLiteral("7:30"), day.addSecs(7 * 3600 + 30 * 60)},
                    {"without a separator", QStringLiteral("0815"), day.addSecs(8 * 3600 + 15 * 60)},
                    {"with a dot", QStringLiteral("19.00"), day.addSecs(19 * 3600)},
                    {"hours alone", QStringLiteral("7"), {}, 1},
                    {"dropped by Escape", QStringLiteral("6:45"), {}, 0, true}};
        }
        const QDate held = Held.date();
        const int step = Forward ? 1 : -1;
        const auto day = [&](int Days) { return held.addDays(step * Days); };
        const auto at = [](const QDate& Date) { return QDateTime(Date, QTime(0, 0)); };
        if (English)
            return {{"the English form", Typed(day(62), "dd/MM/yyyy"), at(day(62))},
                    {"a date that does not exist", QStringLiteral("31/02/%1").arg(held.year()), {}, 1}};
        // A day with one digit (and a month with one where the year allows).
        QDate shortParts = day(20);
        while (shortParts.day() > 9)
            shortParts = shortParts.addDays(step);
        return {{"with dots", Typed(day(41), "dd.MM.yyyy"), at(day(41))},
                {"without separators", Typed(day(83), "ddMMyyyy"), at(day(83))},
                {"with short parts", Typed(shortParts, "d.M.yyyy"), at(shortParts)},
                {"a date that does not exist", QStringLiteral("31.02.%1").arg(held.year()), {}, 1},
                {"cut short", Typed(day(41), "dd.MM"), {}, 1},
                {"dropped by Escape", Typed(day(41), "dd.MM.yyyy"), {}, 0, true}};
    }

    // Case typed into the editor at Place as the user types it; false when the editor is gone.
    // LastTyped is the value the window holds after the last case that took a value.
    bool TypeCase(QWidget* Window, const TEditorPlace& Place, const TDateCase& Case, std::optional<QDateTime>& LastTyped)
    {
        SCOPED_TRACE(Case.What + ": " + Case.Keys.toStdString());
        QApplication::setActiveWindow(&Main());
        QWidget* editor = Enabled(Show(Window, Place));
        if (!editor)
            return false;
        const QDateTime held = Held(editor, Place);
        QList<QDateTime> expected = Values(editor, Place);
        User().Messages.clear();
        QWidget* typedInto = editor;
        if (Place.Column >= 0) {
            auto* grid = static_cast<QTableView*>(editor);
            typedInto = OpenCell(grid, DateCell(grid, Place.Column));
            if (!typedInto) {
                ADD_FAILURE() << "no editor opens";
                return true;
            }
        } else {
            editor->setFocus(Qt::TabFocusReason);
            Settle();
        }
        QTest::keyClicks(typedInto, Case.Keys);
        QTest::keyClick(typedInto, Case.Escape ? Qt::Key_Escape : Place.Column >= 0 ? Qt::Key_Return : Qt::Key_Tab);
        Settle();
        TellPostedMessages();
        if (Case.Expected) {
            expected.removeOne(held);
            expected << *Case.Expected;
            std::sort(expected.begin(), expected.end());
            LastTyped = Case.Expected;
        }
        // The window may have shown its page anew: the place found again.
        editor = FoundAgain(Window, Place);
        if (!editor) {
            ADD_FAILURE() << "the editor is gone";
            return false;
        }
        EXPECT_EQ(Text(Values(editor, Place)), Text(expected));
        EXPECT_EQ(User().Messages.size(), Case.Messages) << User().Messages.join(u'\n').toStdString();
        if (Case.Messages > 0 && Case.TellsTyped && !User().Messages.isEmpty()) {
            EXPECT_TRUE(User().Messages.first().contains(Case.Keys)) << User().Messages.first().toStdString();
        }
        return true;
    }

    // Open opens a modal dialog and waits in it; Drive runs on the dialog once it shows. A
    // dialog Drive leaves open is rejected.
    void OnNextDialog(const std::function<void()>& Open, const std::function<void(QDialog*)>& Drive)
    {
        bool ran = false;
        Watch.Driving = true;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (ran || !dialog || !dialog->isVisible())
                return;
            ran = true;
            Drive(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start(20);
        Open();
        poll.stop();
        Watch.Driving = false;
        EXPECT_TRUE(ran) << "no dialog opened";
    }

    // The date editors of a dialog, typed into as the user types. Left by Return (Taken set):
    // a date taken closes the dialog and is the one Taken then reads (what the dialog's caller
    // stored), a text that is no date keeps the dialog open with one message and the date it
    // held. Left by Tab (a dialog whose Return does more than take the date): the editor shows
    // the date typed, or the one it held and one message. Escape closes the dialog taking
    // nothing. Open opens the dialog afresh; Reset undoes what a date taken did.
    void ExpectDialogDates(const std::string& What, const std::function<void()>& Open, bool English,
                           const std::function<std::optional<QDate>()>& Taken = {}, const std::function<void()>& Reset = {},
                           bool PastOnly = false, const std::function<void(QDialog*)>& ToDates = {})
    {
        SCOPED_TRACE(What);
        QList<TEditorPlace> places;
        // The dialog opened, on the step that holds its dates.
        const auto openOnDates = [&](const std::function<void(QDialog*)>& Drive) {
            OnNextDialog(Open, [&](QDialog* Dialog) {
                if (ToDates)
                    ToDates(Dialog);
                Drive(Dialog);
            });
        };
        openOnDates([&](QDialog* Dialog) {
            for (QDateTimeEdit* edit : Dialog->findChildren<QDateTimeEdit*>())
                if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) {
                    const TEditorPlace place = PlaceOf(Dialog, edit, -1, -1);
                    places << place;
                    Found << QString::fromStdString(What + ": " + place.Text());
                }
        });
        ASSERT_FALSE(places.isEmpty());
        for (const TEditorPlace& place : places) {
            SCOPED_TRACE(place.Text());
            // The cases, from the date the dialog opens on.
            QList<TDateCase> cases;
            openOnDates([&](QDialog* Dialog) {
                if (QWidget* editor = Enabled(Find(Dialog, place))) {
                    // A dialog for what is done takes no day after today.
                    const QDateTime held = Held(editor, place);
                    cases = PastOnly ? CasesFor(TakesTime(editor, place), std::min(held, QDateTime(ClockToday(), QTime(0, 0))), English, false)
                                     : CasesFor(editor, place, English);
                }
            });
            ASSERT_FALSE(cases.isEmpty());
            for (const TDateCase& c : cases) {
                SCOPED_TRACE(c.What + ": " + c.Keys.toStdString());
                User().Messages.clear();
                QDateTime held;
                QDateTime shown;
                bool open = false;
                bool editorFound = false;
                openOnDates([&](QDialog* Dialog) {
                    QWidget* editor = Enabled(Find(Dialog, place));
                    if (!editor)
                        return;
                    editorFound = true;
                    held = Held(editor, place);
                    editor->setFocus(Qt::TabFocusReason);
                    QTest::keyClicks(editor, c.Keys);
                    QTest::keyClick(editor, c.Escape ? Qt::Key_Escape : Taken ? Qt::Key_Return : Qt::Key_Tab);
                    Settle();
                    TellPostedMessages();
                    shown = Values(editor, place).value(0);
                    open = Dialog->isVisible();
                    if (open) {
                        QWidget* focus = QApplication::focusWidget();
                        QTest::keyClick(focus && Dialog->isAncestorOf(focus) ? focus : Dialog, Qt::Key_Escape);
                    }
                });
                ASSERT_TRUE(editorFound);
                Settle();
                EXPECT_EQ(Text({shown}), Text({c.Expected ? *c.Expected : held}));
                EXPECT_EQ(User().Messages.size(), c.Messages) << User().Messages.join(u'\n').toStdString();
                if (!Taken)
                    continue;
                EXPECT_EQ(open, !c.Escape && !c.Expected) << "the dialog is " << (open ? "open" : "closed");
                EXPECT_EQ(Taken(), c.Expected ? std::optional<QDate>(c.Expected->date()) : std::nullopt);
                if (c.Expected && Reset)
                    Reset();
            }
        }
    }

    // The date dialogs of the windows: a treatment's done date (the horse's treatments page,
    // its first treatment opened), a new horse's (the main window's command on a stable).
    void ExpectEveryDialogDateTypedIsTheDateTaken(bool English)
    {
        Tmainform& main = StartedInLanguage(English);
        TStable* stable = main.TreeStables().first();
        THorse* horse = nullptr;
        for (TStable* s : main.TreeStables())
            for (const QString& name : s->ActiveHorseList())
                if (THorse* h = s->GetHorse(name); !horse && h && h->TreatmentList.Count() > 0)
                    horse = h;
        ASSERT_TRUE(horse);
        horse->ShowfrmHorseInfo();
        auto* window = qobject_cast<TfrmHorse*>(ActiveWindow());
        ASSERT_TRUE(window);
        window->ShowPage(hpTreatments);
        Settle();
        auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvTreatments"));
        auto* done = window->findChild<QPushButton*>(QStringLiteral("btnTreatmentDone"));
        auto* reset = window->findChild<QPushButton*>(QStringLiteral("btnResetDoneDate"));
        ASSERT_TRUE(tree && done && reset);
        // The first treatment, opened by a double-click.
        ASSERT_TRUE(OpenFirstItem(tree));
        Settle();
        if (!done->isEnabled())
            reset->click();
        ASSERT_TRUE(done->isVisible() && done->isEnabled());
        ExpectDialogDates(
            "a treatment done", [done] { done->click(); }, English,
            [done]() -> std::optional<QDate> {
                // The button names the done date and is spent.
                if (done->isEnabled())
                    return std::nullopt;
                const QString text = done->text();
                for (const QString& word : text.split(u' '))
                    if (const QDate date = QDate::fromString(word, GFormatSettings().ShortDateFormat); date.isValid())
                        return date;
                return QDate();
            },
            [reset] { reset->click(); }, true);
        Close(window, false);

        // A new horse's dates are its second step's: a breed picked (the first), then Ready.
        main.SelectStableNode(stable);
        ExpectDialogDates(
            "a new horse", [&main] { main.Action(QStringLiteral("btnNewHorse"))->trigger(); }, English, {}, {}, false,
            [](QDialog* Dialog) {
                auto* breeds = Dialog->findChild<QComboBox*>(QStringLiteral("cbStandardBreed"));
                auto* ready = Dialog->findChild<QPushButton*>(QStringLiteral("btnStartReady"));
                if (!breeds || !ready)
                    return;
                breeds->setFocus(Qt::TabFocusReason);
                QTest::keyClick(breeds, Qt::Key_Down);
                ready->click();
                Settle();
            });
    }

    void TearDown() override
    {
        FUser.reset();
        TWindowWalkTest::TearDown();
    }
    // The program started over the demo yard with the test's user answering, in Norwegian (the
    // demo user's language) or in English after the language is changed. Questions are
    // answered Yes (a young horse's birth date is edited, its weights made again); a horse
    // window's close as Close sets; the messages noted.
    Tmainform& StartedInLanguage(bool English)
    {
        Tmainform& main = StartedOverTheDemoYard();
        FUser.emplace(TDialogAnswer::Yes);
        User().HorseClose = hcKeepLastSaved;
        if (English) {
            const int row = main.cbTranslate->findText(CountryNativeName(44));
            EXPECT_GE(row, 0);
            main.cbTranslate->setCurrentIndex(row);
            Settle();
            EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 44);
        }
        return main;
    }

    // The windows' editors, in Norwegian or in English.
    void ExpectEveryDateTypedIsTheDateStored(bool English)
    {
        StartedInLanguage(English);
        for (const TWindowKind& kind : Windows()) {
            SCOPED_TRACE(kind.Name);
            QWidget* window = kind.Open(*this);
            ASSERT_TRUE(window);
            // A category's dates too: the date a mare foals.
            const QList<TEditorPlace> places = EditorsOf(kind, window, NoteDateEditors, true);
            for (const TEditorPlace& place : places)
                Found << QString::fromStdString(kind.Name + ": " + place.Text());
            for (const TEditorPlace& place : places) {
                SCOPED_TRACE(place.Text());
                std::optional<QDateTime> last;
                QWidget* editor = Enabled(Show(window, place));
                ASSERT_TRUE(editor);
                for (const TDateCase& c : CasesFor(editor, place, English))
                    ASSERT_TRUE(TypeCase(window, place, c, last));
                // Closed with Yes and opened again, the window shows the last date typed.
                if (!last || NamedIn(KNotSeenAgain, place.Name))
                    continue;
                auto* horseWindow = qobject_cast<TfrmHorse*>(window);
                const QString horse = horseWindow && horseWindow->HO() ? horseWindow->HO()->Name() : QString();
                Close(window, true);
                // The stored file holds the last date taken, not one the page refused.
                if (const TPageRule* rule = PageRuleOf(place.Name)) {
                    EXPECT_EQ(Text({QDateTime(StoredHorseDate(horse, rule->Stored), QTime(0, 0))}), Text({*last}))
                        << horse.toStdString() << "'s " << rule->Stored << " in the stored file";
                }
                window = kind.Open(*this);
                ASSERT_TRUE(window);
                editor = Enabled(Show(window, place));
                ASSERT_TRUE(editor);
                const QList<QDateTime> values = Values(editor, place);
                EXPECT_TRUE(values.contains(*last)) << "not kept: " << Text({*last}) << " among " << Text(values);
            }
            Close(window, false);
        }
    }

    // The user's answers, once the program has started (it installs its own).
    std::optional<TAnsweringUser> FUser;
    TAnsweringUser& User() { return *FUser; }
    QStringList Found;
};

// The walk finds the editors known to hold dates: the weights' dates, the birth date, the meal
// times, a treatment's planned date.
void ExpectTheKnownDateEditorsFound(const QStringList& Found)
{
    const QString found = Found.join(u'\n');
    for (const char* name : {"otWeights", "dtpBirthDate", "otMealTimes", "dtpPlannedDate"})
        EXPECT_TRUE(found.contains(QLatin1String(name))) << name << " not found among:\n" << found.toStdString();
}

TEST_F(WindowDateEditorsTest, EveryDateTypedInNorwegianIsTheDateStored)
{
    ExpectEveryDateTypedIsTheDateStored(false);
    ExpectTheKnownDateEditorsFound(Found);
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
}

TEST_F(WindowDateEditorsTest, EveryDialogDateTypedInNorwegianIsTheDateTaken)
{
    ExpectEveryDialogDateTypedIsTheDateTaken(false);
    EXPECT_TRUE(Found.join(u'\n').contains(QStringLiteral("dtpDate"))) << Found.join(u'\n').toStdString();
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
}

TEST_F(WindowDateEditorsTest, EveryDialogDateTypedInEnglishIsTheDateTaken)
{
    ExpectEveryDialogDateTypedIsTheDateTaken(true);
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
}

TEST_F(WindowDateEditorsTest, EveryDateTypedInEnglishIsTheDateStored)
{
    ExpectEveryDateTypedIsTheDateStored(true);
    ExpectTheKnownDateEditorsFound(Found);
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'\n').toStdString();
}

} // namespace
