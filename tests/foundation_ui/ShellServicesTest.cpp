// The shell's services as the lower libraries see them: stand-alone answers, a
// registered shell, and the globals of the main window.
#include "common/RecordingShellServices.h"
#include "foundation/core/ShellServices.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(ShellServices, StandAloneAnswersWithoutAShell)
{
    ResetShellServices();
    IShellServices& services = ShellServices();
    EXPECT_EQ(services.MainForm(), nullptr);
    EXPECT_FALSE(StartedOnline());
    EXPECT_FALSE(VarnholdUpdateDone());
    EXPECT_TRUE(GGuarantyFeedListName().isEmpty());
}

TEST(ShellServices, RegisteredShellAnswersUntilItGoes)
{
    {
        TRecordingShellServices shell;
        QWidget* main = shell.MakeMainForm(1500);
        EXPECT_EQ(ShellServices().MainForm(), main);
        SetStartedOnline(true);
        SetVarnholdUpdateDone(true);
    }
    EXPECT_EQ(ShellServices().MainForm(), nullptr);
    EXPECT_FALSE(StartedOnline());
    EXPECT_FALSE(VarnholdUpdateDone());
}

TEST(ShellServices, GuarantyFeedListNameOfTheCountry)
{
    const struct {
        int Country;
        const char* Name;
    } cases[] = {
        {31, "Garantie voeders"},    {33, "Aliments certifiés"},    {44, "UK Ireland Guaranty Feeds"},
        {353, "UK Ireland Guaranty Feeds"}, {45, "Danmarkslisten"}, {46, "Sverigelistan"},
        {47, "Norgeslisten"},        {49, "Deutsche Futtermittel"}, {358, "Rehut"},
        // Countries without a list of their own here, whatever the country table says.
        {1, "Guaranty Feeds"},       {34, "Guaranty Feeds"},        {420, "Guaranty Feeds"},
        {0, "Guaranty Feeds"},
    };
    for (const auto& c : cases) {
        SetGuarantyFeedListName(c.Country);
        EXPECT_EQ(GGuarantyFeedListName(), QString::fromUtf8(c.Name)) << c.Country;
    }
    ResetShellServices();
}
