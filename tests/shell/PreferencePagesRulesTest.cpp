// The rules of the preferences dialog's content pages without widgets: logo choice,
// the breed editor's reading and checks, quick list names and treatment names, the
// nutrient page's settings.
#include "shell/prefs/ConsultantLogos.h"
#include "shell/prefs/NutrientPagesModel.h"
#include "shell/prefs/QuickListsAndTreatments.h"
#include "shell/prefs/UserBreedEditor.h"

#include "register/breeds/uBreed.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "foundation/settings/UserPreferences.h"
#include "register/notify/uRegisterNotifier.h"

#include <gtest/gtest.h>

// The logo list alone sets the order. A selected logo's position text is its 1-based index over
// the list size, so "b.png" among three logos gives "LogoTxt 2/3".
TEST(ConsultantLogosTest, PositionAndCyclingFollowTheOrganisationsList)
{
    const QStringList logos = {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")};
    EXPECT_TRUE(LogoSelected(QStringLiteral("b.png"), logos));
    EXPECT_EQ(LogoPositionText(QStringLiteral("b.png"), logos), QStringLiteral("LogoTxt 2/3"));
    // An empty URL, the no-logo text and a URL missing from the list all count as no selection.
    // Each shows the not-selected text, and cycling from any of them starts at the first logo.
    for (const QString& none : {QString(), NoLogoSelectedText(), QStringLiteral("gone.png")}) {
        EXPECT_FALSE(LogoSelected(none, logos)) << none.toStdString();
        EXPECT_EQ(LogoPositionText(none, logos), QStringLiteral("LogoTxt NotSelectedTxt"));
        EXPECT_EQ(NextLogoURL(none, logos), QStringLiteral("a.png"));
    }
    // Show twice from the second wraps to the first.
    EXPECT_EQ(NextLogoURL(NextLogoURL(QStringLiteral("b.png"), logos), logos), QStringLiteral("a.png"));
    // With an empty list there is nothing to cycle to, so the next URL is an empty string.
    EXPECT_EQ(NextLogoURL(QStringLiteral("a.png"), {}), QString());
}

// Weight text may use a comma as the decimal separator and may have spaces around it, so "612,5"
// reads as 612.5. Text that is no number reads as 0.
TEST(UserBreedEditorTest, ReadsWeightsAndChecksTheSave)
{
    EXPECT_DOUBLE_EQ(ReadBreedWeight(QStringLiteral("612,5")), 612.5);
    EXPECT_DOUBLE_EQ(ReadBreedWeight(QStringLiteral("  480 ")), 480.0);
    EXPECT_DOUBLE_EQ(ReadBreedWeight(QStringLiteral("heavy")), 0.0);
    // A weight cell is padded on the left to five characters: 460 becomes two spaces followed by
    // "460".
    EXPECT_EQ(BreedWeightCell(460), QStringLiteral("  460"));

    // The rows pin the range ends: 50 and 1200 pass, while 49 and 1201 fail. An unreadable weight
    // such as "x" reads as 0 and so also fails as out of range. A blank name edit or a blank
    // UkName row gives its own result.
    const struct {
        QString Male;
        QString Female;
        QString Name;
        QString UkName;
        TBreedEditCheck Expected;
    } cases[] = {
        {"50", "1200", "Pony", "Pony", TBreedEditCheck::Ok},
        {"49", "600", "Pony", "Pony", TBreedEditCheck::WeightOutOfRange},
        {"600", "1201", "Pony", "Pony", TBreedEditCheck::WeightOutOfRange},
        {"x", "600", "Pony", "Pony", TBreedEditCheck::WeightOutOfRange},
        {"600", "600", "  ", "Pony", TBreedEditCheck::EmptyName},
        {"600", "600", "Pony", " ", TBreedEditCheck::MissingUkName},
    };
    for (const auto& c : cases) {
        TBreedEditInput input;
        input.MaleWeight = c.Male;
        input.FemaleWeight = c.Female;
        input.NameEdit = c.Name;
        // The name edit belongs to country 47 and UkName goes into row 44. Row 49 holds only
        // spaces, so it must be dropped from the names that are read.
        input.ActiveCountry = 47;
        input.Names[44] = c.UkName;
        input.Names[49] = QStringLiteral("   ");
        // ReadBreedEdit turns the raw edit texts into values once. CheckBreedEdit needs both the
        // raw input and those read values.
        const TBreedEditValues values = ReadBreedEdit(input);
        EXPECT_EQ(CheckBreedEdit(input, values), c.Expected) << c.Male.toStdString() << "/" << c.Female.toStdString();
        EXPECT_EQ(values.Names.count(49), 0u);  // blank rows give no name
        EXPECT_EQ(values.Names.at(47), c.Name);  // the name edit names the active country
    }
    // A user breed's global name is trimmed and lowercased, with spaces and brackets removed and
    // an underscore in front: " Welsh Pony (B) " becomes "_welshponyb".
    EXPECT_EQ(UserBreedGlobalName(QStringLiteral(" Welsh Pony (B) ")), QStringLiteral("_welshponyb"));
    // The range message gives the same 50 and 1200 kg bounds that the table above tests.
    EXPECT_EQ(BreedEditCheckMessage(TBreedEditCheck::WeightOutOfRange, QString()),
              QStringLiteral("InvalidWeightTxt\r\nValidRangeTxt: 50 <-> 1200 kg"));
}

// The same values go to a standard breed (id 12) and to one with a negative id. Only the second
// has its global name rebuilt, from the name in row 44.
TEST(UserBreedEditorTest, OnlyUserDefinedBreedsTakeTheUnderscoreName)
{
    TBreedEditValues values;
    values.MaleWeight = 500;
    values.FemaleWeight = 450;
    values.BloodType = btWarmBlood;
    values.Names[44] = QStringLiteral("Welsh Pony B");

    TBreed standard;
    standard.BreedID = 12;
    standard.GlobalName = QStringLiteral("Welsh Pony");
    standard.Alias[49] = QStringLiteral("Welsh-Pony");
    // The standard breed keeps its global name, so its image file still follows that name. Its old
    // alias in row 49 is replaced by the edited names.
    ApplyBreedEdit(standard, values);
    EXPECT_EQ(standard.GlobalName, QStringLiteral("Welsh Pony"));
    EXPECT_EQ(standard.ImageFileName(), QStringLiteral("Welsh Pony.jpg"));
    EXPECT_FALSE(standard.HasAliasCountry(49));  // the names are replaced
    EXPECT_EQ(standard.BloodType, btWarmBlood);

    TBreed own;
    own.BreedID = -3;
    // Weights apply to this breed as well. Here the global name comes from "Welsh Pony B" in row
    // 44.
    ApplyBreedEdit(own, values);
    EXPECT_EQ(own.GlobalName, QStringLiteral("_welshponyb"));
    EXPECT_DOUBLE_EQ(own.MaleWeight, 500);
}

// The proposal is "MyQuickFeedListTxt" followed by the first number, starting at 1, whose name is
// not yet in the collection. Once list 1 is added, the proposal becomes 2.
TEST(QuickFeedListRulesTest, ProposesTheFirstFreeNumberAndNamesMissingRoughage)
{
    TFeedListCollection lists;
    EXPECT_EQ(ProposeQuickFeedListName(lists), QStringLiteral("MyQuickFeedListTxt1"));
    lists.AddFeedList(std::make_shared<TFeedList>(QStringLiteral("MyQuickFeedListTxt1")));
    EXPECT_EQ(ProposeQuickFeedListName(lists), QStringLiteral("MyQuickFeedListTxt2"));
    // A name can be used only when it is neither blank nor already the name of a list.
    EXPECT_FALSE(QuickFeedListNameUsable(lists, QStringLiteral("MyQuickFeedListTxt1")));
    EXPECT_FALSE(QuickFeedListNameUsable(lists, QStringLiteral("  ")));
    EXPECT_TRUE(QuickFeedListNameUsable(lists, QStringLiteral("Summer")));
    // A list without roughage gives two CRLF-joined lines: the list's name, then the
    // missing-roughage text.
    EXPECT_EQ(QuickFeedListRoughageLine(*lists.GetFeedList(QStringLiteral("MyQuickFeedListTxt1"))),
              QStringLiteral("MyQuickFeedListTxt1\r\nRoughageMissingTxt"));
}

// Names are checked per treatment type in active country 44, against the two user names added
// below.
TEST(TreatmentNameRulesTest, NewNamesAndRenamesAreChecked)
{
    TTreatmentDescriptorsOrganizer names;
    names.SetActiveCountry(44);
    names.AddUserTreatment(ttWorm, QStringLiteral("Ivermectin"));
    names.AddUserTreatment(ttWorm, QStringLiteral("Pyrantel"));

    // The table pins these rules. An existing name in other letter case is Illegal, and so is the
    // placeholder text "MyTreatmentTxt". Blank or empty names are Blank. Renaming Ivermectin to
    // Pyrantel clashes, but renaming it to a case variant of itself is Ok.
    const struct {
        QString Name;
        QString Renamed;
        TTreatmentNameCheck Expected;
    } cases[] = {
        {"ivermectin", "", TTreatmentNameCheck::Illegal},
        {"MyTreatmentTxt", "", TTreatmentNameCheck::Illegal},
        {"   ", "", TTreatmentNameCheck::Blank},
        {"Pyrantel", "Ivermectin", TTreatmentNameCheck::Illegal},
        {"", "Ivermectin", TTreatmentNameCheck::Blank},
        {"IVERMECTIN", "Ivermectin", TTreatmentNameCheck::Ok},
        {"Fenbendazole", "", TTreatmentNameCheck::Ok},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTreatmentName(names, ttWorm, c.Name, c.Renamed), c.Expected) << c.Name.toStdString();
    // The same name in another type is allowed.
    EXPECT_EQ(CheckTreatmentName(names, ttVet, QStringLiteral("Pyrantel")), TTreatmentNameCheck::Ok);

    // A new name goes at the end of the type's list.
    EXPECT_EQ(SaveTreatmentName(names, ttWorm, QStringLiteral("Moxidectin")), TTreatmentNameCheck::Ok);
    // The old name is matched without regard to case ("pyrantel" finds "Pyrantel"), and the
    // renamed entry keeps its place in the list.
    EXPECT_EQ(SaveTreatmentName(names, ttWorm, QStringLiteral("Pyrantel pamoate"), QStringLiteral("pyrantel")),
              TTreatmentNameCheck::Ok);
    // A rename of a name that is not there changes nothing.
    EXPECT_EQ(SaveTreatmentName(names, ttWorm, QStringLiteral("Other"), QStringLiteral("Absent")),
              TTreatmentNameCheck::Ok);
    // This order shows the rename replaced Pyrantel in place and Moxidectin was appended. "Other"
    // was never added, because its rename found nothing.
    EXPECT_EQ(names.GetTreatmentNames(ttWorm),
              (QStringList{"Ivermectin", "Pyrantel pamoate", "Moxidectin"}));
}

// Each of the nutrient page's settings is stored and told to the views by the model, once.
TEST(NutrientPageSettingsTest, EachChoiceIsStoredAndToldOnce)
{
    // The Choose functions write into the global preferences object. A fresh one is installed here
    // and removed at the end, so no other test sees these values.
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    TUserPreferences& prefs = *GUserPreferences();
    int told = 0;
    // Counting SettingsChanged signals shows that each Choose call emits exactly one.
    const QMetaObject::Connection connection =
        QObject::connect(&RegisterNotifier(), &TRegisterNotifier::SettingsChanged, [&told] { ++told; });
    ChooseNutrientErrorsInPrint(true);
    EXPECT_TRUE(prefs.NutrientErrorsInPrint());
    EXPECT_EQ(told, 1);
    ChoosePercentageDeviationInRation(true);
    EXPECT_TRUE(prefs.ShowPercentageDeviationInRation());
    EXPECT_EQ(told, 2);
    ChooseSignificantDigits(sdUserSelectedDigits);
    EXPECT_EQ(prefs.SignificantDigits(), sdUserSelectedDigits);
    EXPECT_EQ(GetSignificantDigitsSetting(), sdUserSelectedDigits);
    EXPECT_EQ(told, 3);
    // Setting the three values back emits three more signals, which makes six in total.
    ChooseNutrientErrorsInPrint(false);
    ChoosePercentageDeviationInRation(false);
    ChooseSignificantDigits(sdDefaultDigits);
    EXPECT_FALSE(prefs.NutrientErrorsInPrint());
    EXPECT_FALSE(prefs.ShowPercentageDeviationInRation());
    EXPECT_EQ(GetSignificantDigitsSetting(), sdDefaultDigits);
    EXPECT_EQ(told, 6);
    // The lambda holds the local counter by reference, so it must be disconnected before told goes
    // out of scope.
    QObject::disconnect(connection);
    SetGUserPreferences(nullptr);
}
