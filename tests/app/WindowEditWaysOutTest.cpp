// Every editor of every inner window that the demo yard's main window opens (a horse, a
// stable, the stable's feed list on its prices, a feed mix, the find window), found by
// walking the window (WindowWalk.h).
//
// Typed and left in the editor, each way out (the window's close, Ctrl+F4, the program's
// exit) asks once; Yes stores exactly what was typed, in the user's file (the register, the
// mix's or list's file) and in the window opened again; No leaves the files byte for byte as
// they were; Cancel, where no No is offered, keeps the window and writes nothing. Where the
// window has a save command (the horse's Save horse), it stores what was typed unasked: what
// the commit has to tell comes first, each message box alone, "saved" last, and the file holds
// the value when it is said. Opened (F2, a double-click, a click) and left untyped (Return,
// Tab, a click away, Escape), an editor asks nothing and changes no byte.
//
// Values: a number one step lower in its last place (higher where that would not stay above
// zero), a text with a letter added (another letter each time: a name once sent to the server
// stays taken there), a spin box or date one step, a text editor a word at its end; what an
// editor's validator refuses is not typed. A click lands on the widget under it; a key a text
// editor takes as text (Return, a Tab that is no move) is no way out of it.
//
// The editors that keep no value (a setting of a view, a search, a command's input) are named
// below with the reason; every other editor must keep what is typed. That is learnt as the
// user would see it: a value typed and committed by Return (what Return asks, a contact to
// register for an owner, answered No: the value as typed), the window closed with Yes to what
// it asks, the files read and the window opened again. An editor not named whose value is then
// not in the files or not shown fails, as does one that takes nothing typed. When the close
// asked for the value, every way out must ask and store as answered; when nothing asked (the
// window stored it unasked), every way out must store it unasked (no No row), at the latest in
// what the program writes at its end. A new window's or field's editors are found without a
// new test.

#include "WindowWalk.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uStableCollection.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTimer>
#include <QValidator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The user's files as they stand on disk: the register's and the feed lists' (a mix's too).
QMap<QString, QByteArray> DiskFiles()
{
    QMap<QString, QByteArray> files;
    for (const QString& folder : {TPreferences::UserDataFolder(), TPreferences::FeedsFolder()})
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".lock")) && !path.contains(QLatin1String("/Backup")))
                files[QDir::cleanPath(path)] = ReadFileBytes(path);
        }
    return files;
}

// The user's files and the register as the program writes it at its end.
QMap<QString, QByteArray> UserFiles()
{
    EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    return DiskFiles();
}

// The files of After that differ from Before, by name.
QStringList ChangedFiles(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After)
{
    QStringList changed;
    for (auto it = After.cbegin(); it != After.cend(); ++it)
        if (Before.value(it.key()) != it.value())
            changed << QFileInfo(it.key()).fileName();
    for (auto it = Before.cbegin(); it != Before.cend(); ++it)
        if (!After.contains(it.key()))
            changed << QFileInfo(it.key()).fileName() + QStringLiteral(" (gone)");
    return changed;
}

// The values an XML file holds, by place: each element without elements under it and each
// attribute, its path naming each step with its place among its like-named siblings
// ("Stable[0]/MealHours[0]/Item[2]", "…/Weight[1]/@Kg").
QMap<QString, QString> XmlValues(const QByteArray& Bytes)
{
    QMap<QString, QString> values;
    QXmlStreamReader xml(Bytes);
    QStringList path;
    QList<QMap<QString, int>> seen{{}};
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            path << name + u'[' + QString::number(seen.last()[name]++) + u']';
            seen << QMap<QString, int>();
            text.clear();
            for (const QXmlStreamAttribute& a : xml.attributes())
                values[path.join(u'/') + QStringLiteral("/@") + a.name().toString()] = a.value().toString();
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (seen.last().isEmpty())
                values[path.join(u'/')] = text;
            path.removeLast();
            seen.removeLast();
            text.clear();
        }
    }
    return values;
}

// A value of a user's file that a change wrote: where, what it was (none when new), what it is.
struct TStoredValue {
    QString Where;
    std::optional<QString> Was;
    QString Is;
};

// The values that differ between Before and After, in every file that changed.
QList<TStoredValue> ChangedValues(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After)
{
    QList<TStoredValue> changed;
    for (auto file = After.cbegin(); file != After.cend(); ++file) {
        if (Before.value(file.key()) == file.value())
            continue;
        const QMap<QString, QString> was = XmlValues(Before.value(file.key()));
        const QMap<QString, QString> is = XmlValues(file.value());
        for (auto it = is.cbegin(); it != is.cend(); ++it)
            if (!was.contains(it.key()) || was.value(it.key()) != it.value())
                changed << TStoredValue{QFileInfo(file.key()).fileName() + u':' + it.key(),
                                        was.contains(it.key()) ? std::optional(was.value(it.key())) : std::nullopt, it.value()};
    }
    return changed;
}

// What a change made in the files: each value written, by its name and value, sorted (a
// record made twice makes the same list twice over).
QStringList MadeValues(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After)
{
    QStringList made;
    for (const TStoredValue& value : ChangedValues(Before, After))
        made << value.Where.section(u'/', -1).section(u'[', 0, 0) + u'=' + value.Is;
    made.sort();
    return made;
}

// A shown value as the user reads it: "9,80" and "9.8" are one number, "16.12.2026",
// "16 Dec 2026" and "2026-12-16" one date.
bool SameValue(QString A, QString B)
{
    const auto date = [](const QString& Text) {
        for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy", "d MMM yyyy"})
            if (const QDate d = QDate::fromString(Text, QLatin1String(format)); d.isValid())
                return d;
        return QDate();
    };
    if (date(A).isValid() && date(B).isValid())
        return date(A) == date(B);
    for (QString* s : {&A, &B})
        *s = s->remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
    bool numberA = false, numberB = false;
    const double a = A.toDouble(&numberA), b = B.toDouble(&numberB);
    return numberA && numberB ? qAbs(a - b) < 1e-9 : A == B;
}

// Whether Stored, a value of a user's file, is Shown as the window shows it: the same value,
// a text in base64 (rich text too), lines ended by CR LF, a time of day in seconds ("19:00" and
// 68400).
bool StoredAs(const QString& Shown, const QString& Stored)
{
    if (SameValue(Shown, Stored))
        return true;
    const auto lines = [](QString Text) {
        if (Qt::mightBeRichText(Text)) {
            QTextDocument document;
            document.setHtml(Text);
            Text = document.toPlainText();
        }
        return Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    };
    if (lines(Shown) == lines(Stored))
        return true;
    // Base64 comes in lines.
    const auto decoded = QByteArray::fromBase64Encoding(Stored.toLatin1().simplified().replace(' ', QByteArray()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!Stored.isEmpty() && decoded && lines(QString::fromUtf8(*decoded)) == lines(Shown))
        return true;
    const QTime time = QTime::fromString(Shown, QStringLiteral("HH:mm"));
    bool seconds = false;
    const int stored = Stored.toInt(&seconds);
    return time.isValid() && seconds && time.msecsSinceStartOfDay() / 1000 == stored;
}

// Notes every message box that opens while it lives (its text, how many boxes were open with
// it, the register file as it then stood) and closes it, each after a few looks.
class TMessageBoxWatch final {
public:
    struct TSeen {
        QString Text;
        int Open = 0;
        QByteArray UserData;
    };
    TMessageBoxWatch()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
        FTimer.start(5);
    }
    // Until no box is open nor comes within a while.
    void WaitUntilNoneOpen()
    {
        for (int quiet = 0; quiet < 20;) {
            QTest::qWait(10);
            quiet = OpenBoxes().isEmpty() ? quiet + 1 : 0;
        }
    }
    QList<TSeen> Seen;

private:
    static QList<QMessageBox*> OpenBoxes()
    {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                boxes << box;
        return boxes;
    }
    void Look()
    {
        const QList<QMessageBox*> boxes = OpenBoxes();
        // A box gone or closed is done with (the next may take its address).
        FOpen.removeIf([&](const TOpenBox& Box) { return !Box.Box || !boxes.contains(Box.Box.data()); });
        for (QMessageBox* box : boxes) {
            auto it = std::find_if(FOpen.begin(), FOpen.end(), [box](const TOpenBox& Open) { return Open.Box == box; });
            if (it == FOpen.end()) {
                Seen << TSeen{box->text(), 0, ReadFileBytes(UserDataFileName())};
                it = FOpen.insert(FOpen.end(), TOpenBox{box, Seen.size() - 1, 0});
            }
            Seen[it->Index].Open = std::max(Seen[it->Index].Open, int(boxes.size()));
            if (++it->Looks == 4) {
                if (QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->escapeButton())
                    button->click();
                else
                    box->close();
            }
        }
    }
    struct TOpenBox {
        QPointer<QMessageBox> Box;
        qsizetype Index = 0;
        int Looks = 0;
    };
    QTimer FTimer;
    QList<TOpenBox> FOpen;
};

// The editors that keep no value typed into them, by window and name, and why. Every other
// editor the walk finds must keep what is typed, in the user's file and in the window opened
// again: a field that starts to lose its value fails, it does not become a setting.
struct TKeepsNoValue {
    const char* Window;
    const char* Editor;
    const char* Why;
    // A calculator's input: Return stores it, and the window shows what it gave.
    bool StoredAtReturn = false;
};
const TKeepsNoValue KKeepsNoValue[] = {
    {"horse", "nfChestGirth",
     "the girth calculator: Return takes the girth as the horse's and gives a body weight (asked); the field then shows "
     "the last weight's girth",
     true},
    {"horse", "cbNutrientName", "chooses the nutrient the requirement test draws"},
    {"horse", "FontName", "the font at the diary's cursor: it formats what is typed or chosen there, and shows the cursor's"},
    {"horse", "FontSize", "the font size at the diary's cursor, as the font"},
    {"stable", "FontName", "the font at the diary's cursor, as the horse's"},
    {"stable", "FontSize", "the font size at the diary's cursor, as the horse's"},
    {"stable", "dtpFutureReportingDate", "the last day the treatment list shows, set from the preferences as the window opens"},
    {"stable feed list", "otComposition", "the first roughage is the maker's: its analysis is locked"},
    {"stable feed list", "otMinerals", "the first roughage is the maker's: its analysis is locked"},
    {"stable feed list", "otVitamins", "the first roughage is the maker's: its analysis is locked"},
    {"feed mix", "edFeedName", "the name the mix is saved under as a feed, set as the page opens; the save command's"},
    {"feed mix", "edUsertext", "the recommended use sent with the mix saved as a feed; the save command's"},
    {"find horse", "edStableNameSearch", "a search"},
    {"find horse", "edHorseNameSearch", "a search"},
};

// The entry of Table for the editor at Place in a window Kind; null when none.
template <typename T, std::size_t N>
const T* EntryFor(const T (&Table)[N], const TWindowWalkTest::TWindowKind& Kind, const TEditorPlace& Place)
{
    for (const T& entry : Table)
        if (Kind.Name == entry.Window && Place.Name == QLatin1String(entry.Editor))
            return &entry;
    return nullptr;
}

// The editors whose value the user's files hold in another form than one value: how, and
// that form read from the files.
struct TStoredOtherwise {
    const char* Window;
    const char* Editor;
    const char* How;
    QString (*Read)(const QMap<QString, QByteArray>& Files);
};
const TStoredOtherwise KStoredOtherwise[] = {
    {"stable", "nfNoMeals", "the number of the first stable's meal times",
     [](const QMap<QString, QByteArray>& Files) {
         const QStringList places = XmlValues(Files.value(QDir::cleanPath(UserDataFileName()))).keys();
         return QString::number(std::count_if(places.cbegin(), places.cend(), [](const QString& Place) {
             return Place.startsWith(QLatin1String("StableCollection[0]/Stable[0]/MealHours[0]/Item["));
         }));
     }},
    {"feed mix", "nfTotalMengde", "the sum of the mix's amounts",
     [](const QMap<QString, QByteArray>& Files) {
         double sum = 0;
         for (auto file = Files.cbegin(); file != Files.cend(); ++file)
             if (QFileInfo(file.key()).fileName() == QLatin1String("Testblanding.xml")) {
                 const QMap<QString, QString> values = XmlValues(file.value());
                 for (auto it = values.cbegin(); it != values.cend(); ++it)
                     if (it.key().endsWith(QLatin1String("/Kilo[0]")))
                         sum += it.value().toDouble();
             }
         // As the field shows it.
         return QString::number(sum, 'f', 2);
     }},
};

class WindowEditWaysOutTest : public TWindowWalkTest {
public:
    // A way out of the window.
    struct TWayOut {
        const char* Name;
        std::function<void(QWidget*)> Leave;
    };
    // Another value than Text that an editor with Validator takes: a number one step lower in
    // its last place (higher where that would not be above zero), a text with a letter added
    // (another each time: no text is typed twice); empty when the validator refuses it.
    static QString OtherValue(const QString& Text, const QValidator* Validator)
    {
        static int letter = 0;
        const QString plain = QString(Text).remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
        bool number = false;
        const double value = plain.toDouble(&number);
        QString typed = Text + QChar(u'a' + letter++ % 26);
        if (number || plain.isEmpty()) {
            const int point = int(plain.indexOf(u'.'));
            const int decimals = point < 0 ? 0 : int(plain.size()) - point - 1;
            const double step = std::pow(10.0, -decimals);
            typed = QString::number(value - step > step / 2 ? value - step : value + step, 'f', decimals);
        }
        int at = 0;
        if (Validator && Validator->validate(typed, at) != QValidator::Acceptable)
            return QString();
        return typed;
    }
    // A step of a spin box (Up, else Down where Up changes nothing): what it then shows, or
    // empty when neither changes it.
    static QString Stepped(QAbstractSpinBox* Spin)
    {
        const QString was = Spin->text();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(Spin, key);
            if (Spin->text() != was)
                return Spin->text();
        }
        return QString();
    }
    // Typed into the editor (a grid's cell opened by F2) and left there: what it shows, or
    // empty when it takes nothing.
    static QString TypeAndLeave(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Row >= 0) {
            auto* grid = static_cast<QAbstractItemView*>(Editor);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(CellOf(Editor, Place));
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget* cell = QApplication::focusWidget();
            if (!cell || !grid->isAncestorOf(cell))
                return QString();
            if (auto* edit = qobject_cast<QLineEdit*>(cell)) {
                const QString typed = OtherValue(edit->text(), edit->validator());
                if (!typed.isEmpty() && typed.startsWith(edit->text()) && !edit->text().isEmpty()) {
                    edit->end(false);
                    QTest::keyClicks(edit, typed.mid(edit->text().size()));
                } else if (!typed.isEmpty()) {
                    QTest::keyClicks(edit, typed);
                }
                return typed;
            }
            auto* spin = qobject_cast<QAbstractSpinBox*>(cell);
            return spin ? Stepped(spin) : QString();
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(Editor)) {
            // Clicked on the start of its text (a date's first part).
            ClickAt(spin, QPoint(spin->rect().left() + 4, spin->height() / 2), false);
            spin->setFocus(Qt::MouseFocusReason);
            return Stepped(spin);
        }
        ClickAt(Editor, Editor->rect().center(), false);
        Editor->setFocus(Qt::MouseFocusReason);
        if (IsTextEditor(Editor)) {
            // A word added at the text's end.
            QTest::keyClick(Editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(Editor, OtherValue(QStringLiteral("Notat"), nullptr).prepend(u' '));
            return Shown(Editor, Place);
        }
        QLineEdit* edit = qobject_cast<QLineEdit*>(Editor);
        if (!edit)
            edit = static_cast<QComboBox*>(Editor)->lineEdit();
        const QString typed = OtherValue(edit->text(), edit->validator());
        if (typed.isEmpty())
            return QString();
        if (typed.startsWith(edit->text()) && !edit->text().isEmpty()) {
            // A letter added to the text.
            edit->end(false);
            QTest::keyClicks(edit, typed.mid(edit->text().size()));
        } else {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        return typed;
    }

    // Whether After, the user's files after a value was typed into the editor at Place (it
    // showed Was) and stored, hold Typed where Before did not; else what they hold.
    static std::optional<std::string> StoredInFiles(const TWindowKind& Kind, const TEditorPlace& Place, const QString& Was,
                                                    const QString& Typed, const QMap<QString, QByteArray>& Before,
                                                    const QMap<QString, QByteArray>& After)
    {
        if (const TStoredOtherwise* other = EntryFor(KStoredOtherwise, Kind, Place)) {
            const QString was = other->Read(Before), is = other->Read(After);
            if (SameValue(was, Was) && SameValue(is, Typed))
                return std::nullopt;
            return (QStringLiteral("%1: %2, now %3").arg(QLatin1String(other->How), was, is)).toStdString();
        }
        // One value more reads as typed than before: the typed value in its place, or in a
        // record that moved or is new.
        const auto holding = [&Typed](const QByteArray& File) {
            const QMap<QString, QString> values = XmlValues(File);
            return std::count_if(values.cbegin(), values.cend(), [&Typed](const QString& Value) { return StoredAs(Typed, Value); });
        };
        for (auto file = After.cbegin(); file != After.cend(); ++file)
            if (Before.value(file.key()) != file.value() && holding(file.value()) > holding(Before.value(file.key())))
                return std::nullopt;
        QStringList written;
        for (const TStoredValue& value : ChangedValues(Before, After).mid(0, 8))
            written << value.Where + QStringLiteral(": ") + value.Was.value_or(QStringLiteral("(new)")).left(40) +
                           QStringLiteral(" -> ") + value.Is.left(40);
        return (QStringLiteral("the files hold no ") + Typed.left(80) + QStringLiteral(" more than before; written: ") +
                (written.isEmpty() ? QStringLiteral("nothing") : written.join(QStringLiteral("; "))))
            .toStdString();
    }
    // Whether the window can show the editor's value again: not where the item that opens the
    // editor makes a new record at each opening (a treatment's type, which then has records
    // under it); there the file alone tells.
    static bool ShowsItAgain(QWidget* Window, const TEditorPlace& Place)
    {
        auto* tree = Place.Opener.isEmpty() || !Window ? nullptr : Window->findChild<QTreeWidget*>(Place.Opener);
        const QTreeWidgetItem* item = tree ? ItemAt(tree, Place.OpenerItem) : nullptr;
        return !item || item->childCount() == 0;
    }

    // What became of a value typed into the editor at Place, committed by Return, the window
    // closed with Yes to what it asks and opened again (Open).
    struct TLearnt {
        // Empty when the editor took nothing.
        QString Typed;
        bool Asked = false;
        // Why the files do not hold it, if they do not.
        std::optional<std::string> NotStored;
        // Whether the window opened again shows it where it can.
        bool Shown = false;
        QString ShownText;
    };
    TLearnt Learn(const TWindowKind& Kind, const TEditorPlace& Place, QPointer<QWidget>& Open)
    {
        TLearnt learnt;
        QWidget* window = Kind.Open(*this);
        QWidget* editor = window ? Show(window, Place) : nullptr;
        if (!editor) {
            ADD_FAILURE() << "not found again";
            if (window)
                CloseQuietly(window);
            return learnt;
        }
        const QString was = Shown(editor, Place);
        const auto files = UserFiles();
        {
            // What Return asks is a command's question (a contact to register for an owner):
            // No, the value as typed.
            TAnsweringUser committing(TDialogAnswer::No);
            learnt.Typed = TypeAndLeave(editor, Place);
            if (learnt.Typed.isEmpty()) {
                CloseQuietly(window);
                return learnt;
            }
            if (QWidget* focus = QApplication::focusWidget(); focus && !IsTextEditor(focus))
                QTest::keyClick(focus, Qt::Key_Return);
            Settle();
        }
        TAnsweringUser user(TDialogAnswer::Yes);
        window->close();
        Settle();
        learnt.Asked = !user.Questions.isEmpty();
        // A value asked for is written at the Yes; one stored unasked, at the latest at the end.
        learnt.NotStored = StoredInFiles(Kind, Place, was, learnt.Typed, files, learnt.Asked ? DiskFiles() : UserFiles());
        window = Kind.Open(*this);
        editor = window ? Show(window, Place) : nullptr;
        learnt.ShownText = editor ? Shown(editor, Place) : QString();
        learnt.Shown = editor && (!ShowsItAgain(window, Place) || SameValue(learnt.ShownText, learnt.Typed));
        // What a value the user committed opens (a contact to register) is the window's own.
        Watch.Boxes.clear();
        Open = window;
        return learnt;
    }

    // Each editor of the window Kind opens, typed and left, through each way out answered
    // Yes and No, and through the window's save command. An editor named to keep no value
    // keeps none; every other keeps what is typed, in the window and in the user's file.
    void ExpectEveryTypedValueAskedAndStoredAsAnswered(const TWindowKind& Kind)
    {
        const QList<TEditorPlace> editors = StartedAndEditorsOf(Kind);
        ASSERT_FALSE(editors.isEmpty());
        for (const TKeepsNoValue& named : KKeepsNoValue) {
            const auto found = [&named](const TEditorPlace& P) { return P.Name == QLatin1String(named.Editor); };
            if (Kind.Name == named.Window) {
                EXPECT_TRUE(std::any_of(editors.cbegin(), editors.cend(), found)) << named.Editor << " is named, and the window has none";
            }
        }
        const TWayOut ways[] = {
            {"the window's close", [](QWidget* W) { W->close(); }},
            {"Ctrl+F4",
             [](QWidget* W) {
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : W, Qt::Key_F4, Qt::ControlModifier);
             }},
            {"the program's exit", [this](QWidget*) { Main().close(); }},
        };
        for (const TEditorPlace& place : editors) {
            SCOPED_TRACE(place.Text());
            // The window each row begins with: the one the last check opened.
            QPointer<QWidget> open;
            const TLearnt learnt = Learn(Kind, place, open);
            const bool kept = !learnt.Typed.isEmpty() && (!learnt.NotStored || learnt.Shown);
            if (const TKeepsNoValue* named = EntryFor(KKeepsNoValue, Kind, place)) {
                if (named->StoredAtReturn) {
                    EXPECT_FALSE(learnt.NotStored) << "typed " << learnt.Typed.toStdString() << ", Return and Yes: " << learnt.NotStored.value_or("");
                } else {
                    EXPECT_FALSE(kept) << "named to keep no value (" << named->Why << "), and it kept " << learnt.Typed.toStdString()
                                       << ": give it its typed rows";
                }
                if (open)
                    CloseQuietly(open);
                continue;
            }
            if (learnt.Typed.isEmpty()) {
                ADD_FAILURE() << "took nothing typed";
                continue;
            }
            EXPECT_FALSE(learnt.NotStored) << "typed " << learnt.Typed.toStdString() << ", Return, the close and Yes: "
                                           << learnt.NotStored.value_or("");
            EXPECT_TRUE(learnt.Shown) << "typed " << learnt.Typed.toStdString() << ", Return, the close and Yes; opened again it shows "
                                      << learnt.ShownText.toStdString();
            if (learnt.NotStored || !learnt.Shown) {
                if (open)
                    CloseQuietly(open);
                continue;
            }
            for (const TWayOut& way : ways)
                for (const TDialogAnswer answer : {TDialogAnswer::Yes, TDialogAnswer::No}) {
                    if (!learnt.Asked && answer == TDialogAnswer::No)
                        continue;
                    SCOPED_TRACE(std::string(way.Name) + (answer == TDialogAnswer::Yes ? ", Yes" : ", No"));
                    bool tookNothing = false;
                    ExpectRow(Kind, place, learnt, way, answer, open, tookNothing);
                    if (tookNothing)
                        break;
                }
            const auto opened = [&]() -> QWidget* {
                if (!open || !open->isVisible())
                    open = Kind.Open(*this);
                return open;
            };
            if (Kind.Save)
                ExpectTypedValueSavedByTheSaveCommand(Kind, place, opened());
            if (open)
                CloseQuietly(open);
        }
        EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'|').toStdString();
    }

    // One row: a value typed into the editor at Place (in Open, or a window opened anew) and
    // left there, the way out, the question answered; TookNothing when the editor took none.
    void ExpectRow(const TWindowKind& Kind, const TEditorPlace& Place, const TLearnt& Learnt, const TWayOut& Way,
                   TDialogAnswer Answer, QPointer<QWidget>& Open, bool& TookNothing)
    {
        const auto opened = [&]() -> QWidget* {
            if (!Open || !Open->isVisible())
                Open = Kind.Open(*this);
            return Open;
        };
        QWidget* window = opened();
        ASSERT_TRUE(window);
        QWidget* editor = Show(window, Place);
        if (!editor) {
            ADD_FAILURE() << "not found again";
            CloseQuietly(window);
            return;
        }
        const QString before = Shown(editor, Place);
        const auto files = UserFiles();
        QString typed;
        {
            TAnsweringUser user(Answer);
            // The files as the question found them.
            QMap<QString, QByteArray> asked;
            user.WhenAsked = [&asked] { asked = DiskFiles(); };
            typed = TypeAndLeave(editor, Place);
            if (typed.isEmpty()) {
                ADD_FAILURE() << "took nothing typed";
                CloseQuietly(window);
                TookNothing = true;
                return;
            }
            Way.Leave(window);
            Settle();
            EXPECT_EQ(user.Questions.size(), Learnt.Asked ? 1 : 0) << user.Questions.join(u'|').toStdString();
            if (user.NoNotOffered) {
                // No No to answer, Cancel was: the window stays, and the Cancel writes nothing.
                EXPECT_TRUE(Open && Open->isVisible()) << "Cancel closed the window";
                const QStringList written = ChangedFiles(asked, DiskFiles());
                EXPECT_TRUE(written.isEmpty()) << "written at Cancel: " << written.join(u' ').toStdString();
                TAnsweringUser yes(TDialogAnswer::Yes);
                window->close();
                Settle();
                return;
            }
            EXPECT_FALSE(Open && Open->isVisible()) << "the window stayed open";
        }
        if (Answer == TDialogAnswer::Yes) {
            const auto stored = StoredInFiles(Kind, Place, before, typed, files, Learnt.Asked ? DiskFiles() : UserFiles());
            EXPECT_FALSE(stored) << stored.value_or("");
        } else {
            const QStringList written = ChangedFiles(files, DiskFiles());
            EXPECT_TRUE(written.isEmpty()) << "written at No: " << written.join(u' ').toStdString();
            const QStringList changed = ChangedFiles(files, UserFiles());
            EXPECT_TRUE(changed.isEmpty()) << "held for the program's end: " << changed.join(u' ').toStdString();
        }
        editor = Show(opened(), Place);
        ASSERT_TRUE(editor);
        const QString after = Shown(editor, Place);
        if (!ShowsItAgain(Open, Place))
            return;
        if (Answer == TDialogAnswer::Yes) {
            EXPECT_TRUE(SameValue(after, typed)) << "typed " << typed.toStdString() << ", shown " << after.toStdString();
        } else {
            EXPECT_TRUE(SameValue(after, before)) << "was " << before.toStdString() << ", shown " << after.toStdString();
        }
    }

    // The value typed into the editor at Place in Window, left there, and the window's save
    // command: nothing asked, what the commit tells shown first, each message alone, "saved"
    // said last, of a file that then holds the value; the window then closes unasked.
    void ExpectTypedValueSavedByTheSaveCommand(const TWindowKind& Kind, const TEditorPlace& Place, QWidget* Window)
    {
        SCOPED_TRACE("the save command");
        ASSERT_TRUE(Window);
        // The boxes are this row's to answer.
        Watch.Driving = true;
        const std::unique_ptr<bool, void (*)(bool*)> watching(&Watch.Driving, [](bool* Driving) { *Driving = false; });
        QWidget* editor = Show(Window, Place);
        ASSERT_TRUE(editor);
        const QString before = Shown(editor, Place);
        const auto files = UserFiles();
        TAnsweringUser user(TDialogAnswer::Cancel, true);
        const QString typed = TypeAndLeave(editor, Place);
        ASSERT_FALSE(typed.isEmpty());
        TMessageBoxWatch boxes;
        Kind.Save(Window);
        Settle();
        boxes.WaitUntilNoneOpen();
        EXPECT_TRUE(user.Questions.isEmpty()) << user.Questions.join(u'|').toStdString();
        ASSERT_FALSE(boxes.Seen.isEmpty()) << "nothing said";
        for (const TMessageBoxWatch::TSeen& box : boxes.Seen)
            EXPECT_EQ(box.Open, 1) << box.Text.toStdString() << ": " << box.Open << " boxes open at once";
        const QString saved = TranslateTextLowerFirst(QStringLiteral("SavedTxt"));
        for (qsizetype i = 0; i < boxes.Seen.size(); ++i)
            EXPECT_EQ(boxes.Seen[i].Text.contains(saved), i == boxes.Seen.size() - 1)
                << "message " << i + 1 << " of " << boxes.Seen.size() << ": " << boxes.Seen[i].Text.toStdString();
        // The file held the value when "saved" was said, and what the program writes at its
        // end is what it then held.
        auto said = files;
        said[QDir::cleanPath(UserDataFileName())] = boxes.Seen.constLast().UserData;
        const auto stored = StoredInFiles(Kind, Place, before, typed, files, said);
        EXPECT_FALSE(stored) << "when \"saved\" was said: " << stored.value_or("");
        EXPECT_EQ(UserFiles().value(UserDataFileName()), boxes.Seen.constLast().UserData) << "written after \"saved\"";
        {
            TAnsweringUser asked(TDialogAnswer::Cancel);
            Window->close();
            Settle();
            EXPECT_TRUE(asked.Questions.isEmpty())
                << "the close after the save asked: " << asked.Questions.join(u'|').toStdString();
        }
        if (Window && Window->isVisible())
            CloseQuietly(Window);
        QWidget* window = Kind.Open(*this);
        ASSERT_TRUE(window);
        editor = Show(window, Place);
        ASSERT_TRUE(editor);
        const QString after = Shown(editor, Place);
        if (ShowsItAgain(window, Place)) {
            EXPECT_TRUE(SameValue(after, typed)) << "typed " << typed.toStdString() << ", shown " << after.toStdString();
        }
        CloseQuietly(window);
    }

    // Each editor of the window Kind opened each way and left each way untyped.
    void ExpectEveryUntypedVisitAsksAndChangesNothing(const TWindowKind& Kind)
    {
        const QList<TEditorPlace> editors = StartedAndEditorsOf(Kind);
        ASSERT_FALSE(editors.isEmpty());
        TAnsweringUser user(TDialogAnswer::Cancel);
        // What the items that open editors make by their opening alone (a treatment's type
        // opens a new treatment, which the close stores): the window opened, its items opened
        // and closed.
        const auto unopened = UserFiles();
        QPointer<QWidget> window = Kind.Open(*this);
        ASSERT_TRUE(window);
        for (const TEditorPlace& place : editors)
            if (!place.Opener.isEmpty())
                Show(window, place);
        window->close();
        Settle();
        ASSERT_TRUE(user.Questions.isEmpty()) << "the items' opening asked: " << user.Questions.join(u'|').toStdString();
        const auto files = UserFiles();
        const QStringList made = MadeValues(unopened, files);
        // Visited as opened; a window that a visit closes (Escape in the find window) is opened again.
        window = Kind.Open(*this);
        ASSERT_TRUE(window);
        const auto opened = [&]() -> QWidget* {
            if (!window || !window->isVisible())
                window = Kind.Open(*this);
            return window;
        };
        // A window a visit opens (a double-click on a feed shows its report) is closed again.
        const QList<QMdiSubWindow*> inner = Main().mdiArea->subWindowList();
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto closeOpened = [&] { CloseWindowsOpenedSince(inner, tops); };
        for (const TEditorPlace& place : editors) {
            const bool cell = place.Row >= 0;
            // Where the editor is clicked: its cell's middle, or its own.
            const auto at = [&place, cell](QWidget* Editor) {
                if (!cell)
                    return Editor->rect().center();
                auto* grid = static_cast<QAbstractItemView*>(Editor);
                return grid->viewport()->mapTo(Editor, grid->visualRect(CellOf(Editor, place)).center());
            };
            struct TOpening {
                const char* Name;
                std::function<void(QWidget*)> Open;
            };
            const TOpening openings[] = {
                {"F2", [](QWidget* Editor) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Editor, Qt::Key_F2); }},
                {"a double-click", [at](QWidget* Editor) { ClickAt(Editor, at(Editor), true); }},
                {"a click", [at, cell](QWidget* Editor) {
                     ClickAt(Editor, at(Editor), false);
                     // A grid opens a selected cell's editor once no double-click can follow.
                     if (cell)
                         QTest::qWait(QApplication::doubleClickInterval() + 50);
                 }},
            };
            struct TLeaving {
                const char* Name;
                std::function<void(QWidget*)> Leave;
            };
            const auto key = [](Qt::Key Key) {
                return [Key](QWidget*) {
                    if (QWidget* focus = QApplication::focusWidget())
                        QTest::keyClick(focus, Key);
                };
            };
            const TLeaving leavings[] = {
                {"Return", key(Qt::Key_Return)},
                {"Tab", key(Qt::Key_Tab)},
                {"a click away", [](QWidget* Window) {
                     if (QWidget* elsewhere = Window ? Window->findChild<QTabBar*>() : nullptr)
                         elsewhere->setFocus(Qt::MouseFocusReason);
                     else if (Window)
                         Window->setFocus(Qt::MouseFocusReason);
                 }},
                {"Escape", key(Qt::Key_Escape)},
            };
            // A key a text editor takes as text (Return, a Tab that is no move) is typing there.
            const auto typing = [](QWidget* Editor, const TLeaving& Leaving) {
                const bool tab = qstrcmp(Leaving.Name, "Tab") == 0;
                if (!IsTextEditor(Editor) || (!tab && qstrcmp(Leaving.Name, "Return") != 0))
                    return false;
                auto* text = qobject_cast<QTextEdit*>(Editor);
                return !tab || !(text ? text->tabChangesFocus() : static_cast<QPlainTextEdit*>(Editor)->tabChangesFocus());
            };
            for (const TOpening& opening : openings)
                for (const TLeaving& leaving : leavings) {
                    SCOPED_TRACE(place.Text() + ", " + opening.Name + ", " + leaving.Name);
                    ASSERT_TRUE(opened());
                    QWidget* editor = Show(window, place);
                    if (!editor) {
                        ADD_FAILURE() << "not found again";
                        continue;
                    }
                    if (typing(editor, leaving))
                        continue;
                    if (cell) {
                        auto* grid = static_cast<QAbstractItemView*>(editor);
                        grid->setFocus(Qt::OtherFocusReason);
                        grid->setCurrentIndex(CellOf(editor, place));
                    } else {
                        editor->setFocus(Qt::OtherFocusReason);
                    }
                    Settle();
                    opening.Open(editor);
                    Settle();
                    leaving.Leave(window);
                    Settle();
                    // An editor Tab opened in the next cell: closed as it came.
                    if (QWidget* focus = QApplication::focusWidget(); focus && cell && window && editor->isAncestorOf(focus) && focus != editor)
                        QTest::keyClick(focus, Qt::Key_Escape);
                    Settle();
                    closeOpened();
                    EXPECT_TRUE(user.Questions.isEmpty()) << user.Questions.join(u'|').toStdString();
                    user.Questions.clear();
                }
        }
        if (window)
            window->close();
        Settle();
        EXPECT_TRUE(user.Questions.isEmpty()) << "the close asked: " << user.Questions.join(u'|').toStdString();
        const auto visited = UserFiles();
        if (made.isEmpty()) {
            const QStringList changed = ChangedFiles(files, visited);
            EXPECT_TRUE(changed.isEmpty()) << changed.join(u' ').toStdString();
        } else {
            // The items opened again made what they make, and nothing else changed.
            EXPECT_EQ(MadeValues(files, visited), made);
        }
        EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'|').toStdString();
    }
};

class WindowEditWaysOutTableTest : public WindowEditWaysOutTest, public ::testing::WithParamInterface<int> {
protected:
    const TWindowKind& Kind() const { return WalkedWindows()[GetParam()]; }
};

TEST_P(WindowEditWaysOutTableTest, ATypedValueIsAskedForAtEveryWayOutAndStoredAsAnswered)
{
    ExpectEveryTypedValueAskedAndStoredAsAnswered(Kind());
}

TEST_P(WindowEditWaysOutTableTest, AnEditorVisitedUntypedAsksNothingAndChangesNoByte)
{
    ExpectEveryUntypedVisitAsksAndChangesNothing(Kind());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowEditWaysOutTableTest, ::testing::Range(0, int(WalkedWindows().size())),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             QString name = QString::fromStdString(WalkedWindows()[Info.param].Name);
                             return name.replace(u' ', u'_').toStdString();
                         });

} // namespace



