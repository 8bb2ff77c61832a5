// What the user leaves the program with comes back at the next start: the close stores
// the language and the side panel's width in UserPreferences.xml, the start takes them up.
#include "common/ui/ProgramStartTest.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QComboBox>
#include <QDockWidget>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString PreferencesFile() { return TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml"); }

class LastSessionTest : public TProgramStartTest {};

TEST_F(LastSessionTest, TheLanguageLeftAtTheCloseIsTheLanguageOfTheNextStart)
{
    // An earlier run ended in Norwegian; the account's country is the United Kingdom.
    TUserPreferences earlier;
    earlier.InitializeDefault();
    earlier.SetLastUsedActiveLanguageID(47);
    earlier.SaveToXMLFile(PreferencesFile());

    Tmainform& main = Started();
    TRecordingNotifier notifier; // the close's questions (the program's own notifier is installed by now)
    QCoreApplication::processEvents();
    ASSERT_TRUE(GLanguageOrganizer());
    EXPECT_EQ(GLanguageOrganizer()->ActiveCountry(), 47);
    EXPECT_EQ(main.cbTranslate->currentText(), QStringLiteral("Norge"));
    EXPECT_EQ(T("FileTxt"), QStringLiteral("Fil"));
    EXPECT_EQ(main.dockSystemInfo->windowTitle(), QStringLiteral("Systeminformasjon"));

    // The user goes back to English and closes: the file keeps English for the next start.
    main.cbTranslate->setCurrentIndex(main.cbTranslate->findText(QStringLiteral("United Kingdom")));
    ASSERT_EQ(GLanguageOrganizer()->ActiveCountry(), 44);
    main.close();
    const QString written = QString::fromUtf8(ReadFileBytes(PreferencesFile()));
    EXPECT_TRUE(written.contains(QStringLiteral("<LastUsedActiveLanguageID>44</LastUsedActiveLanguageID>")))
        << written.toStdString();
}

TEST_F(LastSessionTest, TheSystemInformationPanelKeepsTheWidthTheUserLeft)
{
    TUserPreferences earlier;
    earlier.InitializeDefault();
    earlier.SetSystemInfoWidth(250);
    earlier.SaveToXMLFile(PreferencesFile());

    Tmainform& main = Started();
    QCoreApplication::processEvents();
    TRecordingNotifier notifier;
    // At most a third of the window: the width left is below it.
    ASSERT_GE(main.width() / 3, 250);
    EXPECT_EQ(main.dockSystemInfo->width(), 250);

    // The user drags it narrower; the close keeps that width for the next start.
    main.resizeDocks({main.dockSystemInfo}, {240}, Qt::Horizontal);
    QCoreApplication::processEvents();
    ASSERT_EQ(main.dockSystemInfo->width(), 240);
    main.close();
    const QString written = QString::fromUtf8(ReadFileBytes(PreferencesFile()));
    EXPECT_TRUE(written.contains(QStringLiteral("<SystemInfoWidth>240</SystemInfoWidth>"))) << written.toStdString();
}

} // namespace
