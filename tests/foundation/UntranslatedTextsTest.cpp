// Lists the user-visible texts that the sources under src/ set without the translator: a
// literal handed to a caption, title, hint, list item, column title or message (setText,
// setWindowTitle, setToolTip, addItem, QMessageBox, ShowMessage ...) must come through a
// translation key, unless it is on the allow-list below (names, units, addresses).
#include "common/CppSourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct TShownLiteral {
    QString Text;
    int Line = 0;
    QString Sink; // the call that shows it
};

// Calls whose text arguments the user sees.
const QSet<QString>& TextSinks()
{
    static const QSet<QString> sinks = {
        QStringLiteral("setText"), QStringLiteral("setWindowTitle"), QStringLiteral("setToolTip"),
        QStringLiteral("setStatusTip"), QStringLiteral("setWhatsThis"), QStringLiteral("setPlaceholderText"),
        QStringLiteral("setTitle"), QStringLiteral("setTabText"), QStringLiteral("setTabToolTip"),
        QStringLiteral("addTab"), QStringLiteral("insertTab"), QStringLiteral("addItem"), QStringLiteral("addItems"),
        QStringLiteral("insertItem"), QStringLiteral("insertItems"), QStringLiteral("setItemText"),
        QStringLiteral("setHorizontalHeaderLabels"), QStringLiteral("setVerticalHeaderLabels"),
        QStringLiteral("setHeaderLabels"), QStringLiteral("setHeaderLabel"), QStringLiteral("addAction"),
        QStringLiteral("addMenu"), QStringLiteral("setLabelText"), QStringLiteral("setInformativeText"),
        QStringLiteral("setSuffix"), QStringLiteral("setPrefix"), QStringLiteral("setSpecialValueText"),
        QStringLiteral("setCancelButtonText"), QStringLiteral("showMessage"), QStringLiteral("addRow"),
        // QMessageBox, QFileDialog, QInputDialog
        QStringLiteral("information"), QStringLiteral("warning"), QStringLiteral("critical"),
        QStringLiteral("question"), QStringLiteral("about"), QStringLiteral("getOpenFileName"),
        QStringLiteral("getOpenFileNames"), QStringLiteral("getSaveFileName"),
        QStringLiteral("getExistingDirectory"), QStringLiteral("getText"), QStringLiteral("getInt"),
        QStringLiteral("getDouble"), QStringLiteral("getItem"),
        // the program's own message and question routines
        QStringLiteral("ShowMessage"), QStringLiteral("Ask"), QStringLiteral("ShowClassicMessage"),
        QStringLiteral("ContinueDialog"), QStringLiteral("YesNoDialog"), QStringLiteral("YesCancelDialog"),
        QStringLiteral("YesNoCancelDialog"), QStringLiteral("BrowseForFolder"),
        // what an exception says reaches the user's message box
        QStringLiteral("ELynvaleException")};
    return sinks;
}

// Widgets whose constructor takes their caption.
const QSet<QString>& CaptionedWidgets()
{
    static const QSet<QString> widgets = {
        QStringLiteral("QLabel"), QStringLiteral("QPushButton"), QStringLiteral("QCheckBox"),
        QStringLiteral("QRadioButton"), QStringLiteral("QGroupBox"), QStringLiteral("QAction"),
        QStringLiteral("QMenu"), QStringLiteral("QCommandLinkButton"), QStringLiteral("QTreeWidgetItem"),
        QStringLiteral("QListWidgetItem"), QStringLiteral("QTableWidgetItem"), QStringLiteral("QStandardItem")};
    return widgets;
}

// Calls that only pass a text on: a literal inside them is still the shown text.
const QSet<QString>& TextPassers()
{
    static const QSet<QString> names = {
        QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"), QStringLiteral("QLatin1StringView"),
        QStringLiteral("QString"), QStringLiteral("QStringList"), QStringLiteral("fromUtf8"),
        QStringLiteral("fromLatin1"), QStringLiteral("arg"), QStringLiteral("append"), QStringLiteral("prepend"),
        QStringLiteral("Fill")};
    return names;
}

// Whether a literal's text reads as words: at least two letters in a row once markup,
// format places (%1), file endings (*.xml, .csv) and the names and units every language
// writes alike (URL, ID, PDF, kg ...) are taken out. A translation key is no text.
bool ReadsAsWords(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*Txt$"));
    if (key.match(text).hasMatch())
        return false; // a translation key handed on
    static const QRegularExpression markup(
        QStringLiteral("<[^<>]*>|&[A-Za-z#0-9]+;|%[0-9L]+|%[sd]|\\*?\\.[A-Za-z]{2,4}\\b|https?://"));
    static const QRegularExpression shared(QStringLiteral(
        "\\b(URL|ID|HTTP|XML|HTML|PDF|PNG|Png|CSV|JSON|Excel|Lynvale|OK|kg|cm|mm|px|MJ|KB|MB|GB|TB|IU|DCAB)\\b"));
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    QString rest = text;
    rest.replace(markup, QStringLiteral(" "));
    rest.replace(shared, QStringLiteral(" "));
    return word.match(rest).hasMatch();
}

// The shown literals of Source that no translator call encloses. A literal inside another
// call (an object name, an icon path, a key handed to a helper) is not the shown text.
QList<TShownLiteral> FindUntranslatedTexts(const QString& source)
{
    const TCppSourceScan scan = ScanCppSource(source);
    const QString& code = scan.Code; // comments and the insides of literals blanked

    // The name written just before an opening bracket at Open ("" for a plain group; the
    // class of "new QLabel("; "<" ">" of a template call count as a name "<>").
    const auto nameBefore = [&code](qsizetype open) {
        qsizetype k = open;
        while (k > 0 && code[k - 1].isSpace())
            --k;
        if (k > 0 && code[k - 1] == u'>')
            return QStringLiteral("<>");
        qsizetype j = k;
        while (j > 0 && IsCppNameChar(code[j - 1]))
            --j;
        return code.mid(j, k - j);
    };
    // Whether the call opened at Open constructs a captioned widget ("new QLabel(").
    const auto isNewWidget = [&code](qsizetype open, const QString& name) {
        if (!CaptionedWidgets().contains(name))
            return false;
        qsizetype k = open;
        while (k > 0 && code[k - 1].isSpace())
            --k;
        k -= name.size();
        while (k > 0 && code[k - 1].isSpace())
            --k;
        return k >= 3 && code.mid(k - 3, 3) == QStringLiteral("new") && (k == 3 || !IsCppNameChar(code[k - 4]));
    };
    // Whether the brace at Open begins a block (after ")", "]", ";", "}" or a keyword such
    // as else), not a list.
    const auto opensBlock = [&code](qsizetype open) {
        static const QSet<QString> keywords = {QStringLiteral("else"), QStringLiteral("do"), QStringLiteral("try"),
                                               QStringLiteral("mutable"), QStringLiteral("noexcept"),
                                               QStringLiteral("const"), QStringLiteral("override")};
        qsizetype k = open;
        while (k > 0 && code[k - 1].isSpace())
            --k;
        if (k == 0)
            return true;
        const QChar before = code[k - 1];
        if (before == u')' || before == u']' || before == u';' || before == u'}')
            return true;
        qsizetype j = k;
        while (j > 0 && IsCppNameChar(code[j - 1]))
            --j;
        return keywords.contains(code.mid(j, k - j));
    };

    // Whether the brace at Close ends a block (after ";" or "}"), not a list.
    const auto closesBlock = [&code](qsizetype close) {
        qsizetype k = close;
        while (k > 0 && code[k - 1].isSpace())
            --k;
        return k == 0 || code[k - 1] == u';' || code[k - 1] == u'}';
    };
    // The name of the function whose body holds position At (empty outside one, or in a
    // lambda).
    const auto enclosingFunction = [&code, &nameBefore](qsizetype at) {
        static const QSet<QString> keywords = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                               QStringLiteral("switch"), QStringLiteral("catch")};
        int depth = 0;
        for (qsizetype k = at - 1; k >= 0; --k) {
            const QChar c = code[k];
            if (c == u'}' || c == u')' || c == u']') {
                ++depth;
            } else if (c == u'(' || c == u'[') {
                if (depth > 0)
                    --depth;
            } else if (c == u'{') {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                qsizetype j = k;
                while (j > 0 && code[j - 1].isSpace())
                    --j;
                while (j > 0 && IsCppNameChar(code[j - 1])) { // const, override, noexcept
                    qsizetype w = j;
                    while (w > 0 && IsCppNameChar(code[w - 1]))
                        --w;
                    j = w;
                    while (j > 0 && code[j - 1].isSpace())
                        --j;
                }
                if (j == 0 || code[j - 1] != u')')
                    continue; // not a function's body
                int inner = 0;
                qsizetype open = j - 1;
                for (; open >= 0; --open) {
                    if (code[open] == u')')
                        ++inner;
                    else if (code[open] == u'(' && --inner == 0)
                        break;
                }
                if (open < 0)
                    return QString();
                const QString name = nameBefore(open);
                if (keywords.contains(name))
                    continue;
                return name;
            }
        }
        return QString();
    };
    // A statement that hands its literal to the user: the return of a function named for a
    // text ("...Text", "...Caption"), an assignment to such a field or variable, or a text
    // appended (+=, <<, append) to one, a list of errors for the user included; an appended
    // name counts whatever the case of its first letter ("errors += ...").
    const auto statementSink = [&code, &enclosingFunction](qsizetype start, qsizetype literalStart) {
        static const QRegularExpression textName(
            QStringLiteral("(Text|Texts|Caption|Hint|Title|Message|Messages|Label|Errors)$"));
        static const QRegularExpression returns(QStringLiteral("\\breturn\\b"));
        static const QRegularExpression assigns(QStringLiteral("(\\w+)\\s*(\\[[^\\]]*\\])?\\s*(\\+?)=(?!=)"));
        static const QRegularExpression appends(
            QStringLiteral("(\\w+)\\s*(\\.\\s*(append|prepend)\\s*\\(|<<)"));
        const auto capitalised = [](QString name) {
            if (!name.isEmpty())
                name[0] = name[0].toUpper();
            return name;
        };
        const QString statement = code.mid(start, literalStart - start);
        if (returns.match(statement).hasMatch()) {
            const QString function = enclosingFunction(start);
            return textName.match(function).hasMatch() ? QStringLiteral("return ") + function : QString();
        }
        const auto match = assigns.match(statement);
        if (match.hasMatch()) {
            const bool appended = !match.captured(3).isEmpty();
            const QString name = match.captured(1);
            return textName.match(appended ? capitalised(name) : name).hasMatch() ? name + QStringLiteral(" =")
                                                                                 : QString();
        }
        const auto append = appends.match(statement);
        if (append.hasMatch() && textName.match(capitalised(append.captured(1))).hasMatch())
            return append.captured(1) + QStringLiteral(" <<");
        return QString();
    };

    QList<TShownLiteral> found;
    for (const TCppLiteral& literal : scan.Literals) {
        if (!ReadsAsWords(literal.Text))
            continue;
        // Walk out through the enclosing brackets to the first call that decides; a
        // literal outside any call is judged by its statement.
        int depth = 0;
        qsizetype statementStart = -1;
        for (qsizetype k = literal.Start - 1; k >= 0; --k) {
            const QChar c = code[k];
            if (c == u'}' && depth == 0 && closesBlock(k)) {
                statementStart = k + 1;
                break;
            }
            if (c == u')' || c == u'}' || c == u']') {
                ++depth;
            } else if (c == u'(' || c == u'{' || c == u'[') {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                if (c == u'{' && opensBlock(k)) {
                    statementStart = k + 1;
                    break;
                }
                if (c != u'(')
                    continue; // a list or an index: look further out
                const QString name = nameBefore(k);
                if (name.isEmpty() || TextPassers().contains(name))
                    continue;
                if (TextSinks().contains(name) || isNewWidget(k, name))
                    found << TShownLiteral{literal.Text, literal.Line, name};
                break; // a translator, or another call that takes the literal for itself
            } else if (c == u';' && depth == 0) {
                statementStart = k + 1;
                break;
            }
        }
        if (statementStart < 0)
            continue;
        const QString sink = statementSink(statementStart, literal.Start);
        if (!sink.isEmpty())
            found << TShownLiteral{literal.Text, literal.Line, sink};
    }
    return found;
}

// Texts that stay as written, by the path below src/, the call (or "return F", "X =") and
// the literal; a null call or text stands for any.
struct TAllowedLiteral {
    const char* Path;
    const char* Sink;
    const char* Text;
};

const TAllowedLiteral KAllowedLiterals[] = {
    // Stored forms, written into files and read back: never shown as a caption.
    {"foundation/settings/UserPreferences.cpp", "return RequirementComplianceText", nullptr},
    {"foundation/text/ComRut.cpp", "return BoolToText", nullptr},
    {"foundation/text/ComRut.cpp", "return NonFiniteText", nullptr},
    {"nutrition/nutrients/uUserNutrients.cpp", "return NutrientVisibilityText", nullptr},
    {"nutrition/feeds/uFeedProperties.cpp", "return JsonMemberText", nullptr},
    {"register/breeds/uBreed.cpp", "return JsonValueText", nullptr},
    {"shell/webhorse/uWebHorse.cpp", "return JsonText", nullptr},
    {"shell/prefs/ConsultantLogos.cpp", "return NoLogoSelectedText", nullptr},
    {"register/stable/uHorseReportFiles.cpp", "return KindText", "Other"}, // a part of file names
    {"shell/overview/uServerOverviewTree.cpp", "Text =", "ServerTree"},  // the tree's root key
    // HTTP's own reason phrases, shown after the status number beside a translated reason.
    {"foundation/server/LynvaleHttp.cpp", "return HttpStatusText", nullptr},
    // The version and file names as written.
    {"shell/commands/uMainCaptions.cpp", "return LynvaleVersionCaption", "3.50 build 07"},
    {"shell/ui/splash/frmSplash.cpp", "return VersionText", " 3.50 build 07"},
    {"shell/userdata/uAutosave.cpp", "return RecoverAutomaticBackupText", nullptr},
    {"nutrition/lab/uLabConverters.cpp", "ELynvaleException", "Sample"},
    {"nutrition/lab/uLabConverters.cpp", "ELynvaleException", "RECORD"},
    {"nutrition/nutrients/NutrientOrganizer.cpp", "ShowMessage", "NutrientInfo"},
    {"nutrition/nutrients/NutrientOrganizer.cpp", "ShowMessage", "NutrientNames"},
    {"nutrition/nutrients/NutrientOrganizer.cpp", "ShowMessage", "NutrientSchemas"},
    {"output/ui/web/uWebViewHelper.cpp", "ELynvaleException", "wkhtmltoimage"},
    {"register/horsepages/uHorseReportTree.cpp", "Text =", " id="},
    // Programming errors, met by no user: a list index, a missing override, an unknown
    // enumeration value.
    {"foundation/core/Lynvale.Common.Classes.h", "ELynvaleException", nullptr},
    {"foundation/server/uServerAddresses.cpp", "ELynvaleException", "Token scramble: the key is empty"},
    {"foundation/ui/VCLRoutinesWidgets.cpp", "ELynvaleException", "Failed to register HTML clipboard format"},
    {"nutrition/common/FeedConst.cpp", "ELynvaleException", nullptr},
    {"nutrition/feedlists/uFeedTrees.cpp", "ELynvaleException", nullptr},
    {"nutrition/feedpages/FeedEditor.cpp", "ELynvaleException", "TDateSortList: index %1 out of range"},
    {"nutrition/feeds/uFeedProperties.cpp", "ELynvaleException", "List index out of bounds (%1)"},
    {"nutrition/nutrients/NutrientInformation.cpp", "ELynvaleException", "AddNutrient: no nutrient element for \"%1\""},
    {"nutrition/nutrients/NutrientInformation.cpp", "ELynvaleException", "AddNutrient: the catalogue is full"},
    // What is wrong inside a damaged document of the server or of the installation: shown
    // below a translated heading (the file could not be read) for the maker's support.
    {"foundation/settings/DeploymentSettings.cpp", "ELynvaleException", nullptr},
    {"foundation/translation/uEnumTranslator.cpp", "ELynvaleException", nullptr},
    {"foundation/translation/uTranslationOrganizor.cpp", "ELynvaleException", nullptr},
    {"foundation/xml/LynvaleAgregateXMLObject.cpp", "ELynvaleException", "The element %1 has no attribute %2"},
    {"foundation/xml/LynvaleAgregateXMLObject.cpp", "ELynvaleException", "The attribute %1 is not a whole number: \"%2\""},
    {"nutrition/feedpages/FeedEditorServer.cpp", "ELynvaleException", nullptr},
    {"nutrition/feeds/FeedFormats.cpp", "ELynvaleException", nullptr},
    {"nutrition/feeds/uBrands.cpp", "ELynvaleException", "Duplicates not allowed (brand ID %1)"},
    {"nutrition/feeds/uFeedProperties.cpp", "ELynvaleException", nullptr},
    {"nutrition/nutrients/NutrientInformation.cpp", "ELynvaleException", nullptr},
    {"nutrition/nutrients/NutrientSchema.cpp", "ELynvaleException", nullptr},
    {"nutrition/requirements/uRequirementCompliance.cpp", "ELynvaleException", nullptr},
    // Written to files or sent to the server, never shown: the translation table's
    // resource-file form, a stable's JSON payload.
    {"foundation/translation/uTranslationOrganizor.cpp", "text =", "implementation\r\nend.\r\n"},
    {"register/stable/uStableXML.cpp", "text =", "{\"index\": %1, \"seconds\": %2}"},
    // Names as written: the web mail channel, the development server beside its address
    // in the caption (for the support staff).
    {"output/horsemail/uMailComposer.cpp", "text =", " (WebMail)"},
    {"shell/commands/uMainCaptions.cpp", "caption =", ".  Feed server = "},
    // The message of a start that found no translation table at all: it cannot be looked
    // up, so the program carries it in Norwegian and English.
    {"shell/startup/uStartupSequence.cpp", "return TranslationsMissingMessage", nullptr},
    // Diagnostic texts no command shows.
    {"nutrition/feedlists/uFeedList.cpp", "return CheckSumsText", nullptr},
    {"nutrition/feedlists/uFeedListTexts.cpp", "return PricedFeedsText", nullptr},
    {"nutrition/feeds/FeedCollObj.cpp", "return FeedCollectionReportText", nullptr},
    {"nutrition/feeds/uFeedInfo.cpp", "return KiloPriceText", nullptr},
    {"nutrition/feeds/uFeedProperties.cpp", "return DataAsText", nullptr},
    {"foundation/ui/frmInfo_Child.cpp", "ShowMessage", "VisHelpScreenURL: Link not developed!"},
    // The developers' own tools behind hidden buttons and tabs: the requirement test bench,
    // the server overview, the requirement comparison pages and the support staff's
    // maintenance menu (opened with its access word).
    {"shell/ui/testbench/uTestRequirements.cpp", nullptr, nullptr},
    {"shell/ui/overview/uServerOverview.cpp", nullptr, nullptr},
    {"shell/overview/uServerOverviewTree.cpp", nullptr, nullptr},
    {"register/horsepages/uHorseRequirementComparison.cpp", nullptr, nullptr},
    {"horsewindows/horse/HorseRequirementPage.cpp", "setTabText", "Requirement tests"},
    {"horsewindows/horse/HorseRequirementPage.cpp", "setTabText", "Requirement graphs"},
    {"horsewindows/horse/HorseRequirementPage.cpp", "setText", "Calculate"},
    {"horsewindows/horse/HorseRequirementPage.cpp", "setText", "Debug 5 requirements"},
    {"shell/ui/main/frmMainCommands.cpp", "setTitle", "UserHelp"},
    {"shell/ui/main/frmMainCommands.cpp", "setText", "Testing"},
    {"shell/ui/main/frmMainCommands.cpp", "setText", "ReqTest"},
    {"shell/ui/main/frmMainCommands.cpp", "setText", "ReportCenter"},
    {"shell/ui/main/frmMainCommands.cpp", "setText", "Behov"},
    {"shell/ui/main/frmMainCommands.cpp", "setToolTip", "Requirement Editor"},
    {"shell/ui/main/frmMainCommands.cpp", "ShowMessage", "btnBehovClick - Requirement editor removed"},
};

// The allow-list entry that covers the literal; null when none does.
const TAllowedLiteral* AllowedEntry(const QString& path, const QString& sink, const QString& text)
{
    for (const TAllowedLiteral& allowed : KAllowedLiterals)
        if (path == QLatin1String(allowed.Path) && (!allowed.Sink || sink == QLatin1String(allowed.Sink)) &&
            (!allowed.Text || text == QString::fromUtf8(allowed.Text)))
            return &allowed;
    return nullptr;
}

} // namespace

TEST(UntranslatedTexts, ScannerFindsShownLiteralsOutsideTheTranslator)
{
    const QString source = QStringLiteral(R"src(
label->setText(QStringLiteral("Requirement compliance: ") + active);   // 2: shown
button->setToolTip(T("NewHorseGroupTxt"));                              // a key
box->setWindowTitle(TranslateText(QStringLiteral("FeedPricesTxt")) + QStringLiteral(": ") + name);
tabs->setTabText(0, QStringLiteral("Requirement"));                     // 5: shown
// label->setText(QStringLiteral("Commented out"));
grid->setHorizontalHeaderLabels({QStringLiteral("Nutrient"), T("SafetyFactorTxt")}); // 7: shown
combo->addItem(QIcon(QStringLiteral(":/flags/flag47.png")), T("Country47Txt")); // an icon path
Action(QStringLiteral("miFileExit"))->setText(T("CloseTxt"));          // an object name
UserNotifier().ShowMessage(QStringLiteral("Could not read %1").arg(file)); // 10: shown
auto* ok = new QPushButton(QStringLiteral("Post feeds to server"), this); // 11: shown
auto* named = NewNamed<QLabel>(this, "lblName");                         // an object name
dialog.setWindowTitle(QStringLiteral("*"));                             // no word: a mark
status->setText(QStringLiteral("<b>%1</b>").arg(count));                 // markup only
QString("not shown"); label->setText(x ? QStringLiteral("Yes") : T("NoTxt")); // 15: shown
files = QFileDialog::getOpenFileName(this, T("OpenTxt"), dir, QStringLiteral("(*.xml)"));
files = QFileDialog::getOpenFileName(this, T("OpenTxt"), dir, QStringLiteral("XML files (*.xml)")); // 17
QString OfflineText() { return QStringLiteral("Lynvale har ikke kontakt med serveren."); } // 18: shown
QString StoredName() { return QStringLiteral("Safety"); }               // not a text's function
void F() { result.LogText += QStringLiteral("Server did not save file "); // 20: shown
    count = 0; node.Key = QStringLiteral("ServerTree"); }              // not a text's field
void G() { if (failed) { x = 1; } Message = QStringLiteral("Could not read"); } // 22: shown
void H() { throw ELynvaleException(QStringLiteral("Cannot write the file %1").arg(name)); } // 23
void I() { ShowMessage(T("ErrorTxt") + QStringLiteral("\r\nURL ") + url + QStringLiteral(" (kg)")); } // names
void J() { return Fill("%s er lagret lokalt.", {name}); }                // 25: in a function without text name
QString StatusMessage() { return Fill("%s finnes ikke.", {name}); }      // 26: shown
bool K(QStringList& Errors) { QString errors; errors += QStringLiteral("/Feed name missing"); // 27: appended
    Errors.append(QStringLiteral("Error_FeedName: ") + errors); Offline << QStringLiteral("Not a list of texts"); } // 28
void L() { FOfflineErrors << QStringLiteral("Offline Error loading: ") + name; error = QStringLiteral("why not"); } // 29
)src");
    QStringList found;
    for (const TShownLiteral& shown : FindUntranslatedTexts(source))
        found << QStringLiteral("%1:%2:%3").arg(shown.Line).arg(shown.Sink, shown.Text);
    EXPECT_EQ(found, (QStringList{QStringLiteral("2:setText:Requirement compliance: "),
                                  QStringLiteral("5:setTabText:Requirement"),
                                  QStringLiteral("7:setHorizontalHeaderLabels:Nutrient"),
                                  QStringLiteral("10:ShowMessage:Could not read %1"),
                                  QStringLiteral("11:QPushButton:Post feeds to server"),
                                  QStringLiteral("15:setText:Yes"),
                                  QStringLiteral("17:getOpenFileName:XML files (*.xml)"),
                                  QStringLiteral("18:return OfflineText:Lynvale har ikke kontakt med serveren."),
                                  QStringLiteral("20:LogText =:Server did not save file "),
                                  QStringLiteral("22:Message =:Could not read"),
                                  QStringLiteral("23:ELynvaleException:Cannot write the file %1"),
                                  QStringLiteral("26:return StatusMessage:%s finnes ikke."),
                                  QStringLiteral("27:errors =:/Feed name missing"),
                                  QStringLiteral("28:Errors <<:Error_FeedName: "),
                                  QStringLiteral("29:FOfflineErrors <<:Offline Error loading: ")}));
}

TEST(UntranslatedTexts, EveryShownTextOfTheSourcesGoesThroughTheTranslator)
{
    const QString root = RepositorySourceRoot();
    ASSERT_TRUE(QDir(root + QStringLiteral("/src")).exists()) << root.toStdString();
    QStringList untranslated;
    QSet<const TAllowedLiteral*> used;
    int files = 0;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root + QStringLiteral("/src")).relativeFilePath(path);
        ++files;
        for (const TShownLiteral& shown : FindUntranslatedTexts(ReadSourceFile(path))) {
            if (const TAllowedLiteral* allowed = AllowedEntry(relative, shown.Sink, shown.Text))
                used.insert(allowed);
            else
                untranslated << QStringLiteral("src/%1:%2 %3(\"%4\")").arg(relative).arg(shown.Line).arg(shown.Sink,
                                                                                                      shown.Text);
        }
    }
    ASSERT_GT(files, 100) << "the scan found no sources under " << root.toStdString();
    untranslated.sort();
    EXPECT_TRUE(untranslated.isEmpty())
        << untranslated.size() << " texts are shown without the translator (give them a key in "
        << "server/data/translations/44 and 47, or allow them here with a reason):\n  "
        << untranslated.join(QStringLiteral("\n  ")).toStdString();
    // An entry no literal needs any more would let a new text of that place pass unseen.
    QStringList stale;
    for (const TAllowedLiteral& allowed : KAllowedLiterals)
        if (!used.contains(&allowed))
            stale << QStringLiteral("%1 %2 %3").arg(QLatin1String(allowed.Path), QLatin1String(allowed.Sink ? allowed.Sink : "*"),
                                                    QString::fromUtf8(allowed.Text ? allowed.Text : "*"));
    EXPECT_TRUE(stale.isEmpty()) << "allow-list entries that match nothing:\n  "
                                 << stale.join(QStringLiteral("\n  ")).toStdString();
}
