// Saving a report under a name the user completes, and the proposed picture names.
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"

#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseOutputs.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>

namespace {

// Answers the name question from a script; each call takes the next answer.
struct TScriptedNames {
    QStringList Names;   // an empty entry: Cancel
    QStringList Asked;   // explanations shown
    bool operator()(const QString&, const QString& Explanation, QString& Text)
    {
        Asked << Explanation;
        if (Names.isEmpty())
            return false;
        Text = Names.takeFirst();
        return !Text.isEmpty();
    }
};

QByteArray ReportBytes(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HorseOutputsTest : public HorseReportTest {};

TEST_F(HorseOutputsTest, ReportSavedUnderTheUsersNameOnlyWhenConfirmed)
{
    TStable stable(QStringLiteral("Hill farm"));
    THorse bo(QStringLiteral("Bo"));
    bo.OwnerStablePtr = &stable;
    const QString page = QStringLiteral("<html><body>A &amp; B &lt;ration&gt; \u00e6</body></html>");
    const QString folder = HorseReportsFolder(bo);
    const QString winter = folder + UserReportFileName(bo, 9, QStringLiteral("Winter"));
    // The automatic name's ending; no text, the automatic name as the box proposes it.
    EXPECT_EQ(UserReportFileName(bo, 9, QStringLiteral("Winter")), QStringLiteral("09Ration_Ext_Bo_05032026_00_Winter.html"));
    EXPECT_EQ(UserReportFileName(bo, 9, QString()), HorseInfoFileName(bo, 9));
    EXPECT_EQ(UserReportFileName(bo, 9, QStringLiteral("  ")), QStringLiteral("09Ration_Ext_Bo_05032026_00.html"));
    EXPECT_TRUE(IsHorseReportFileName(UserReportFileName(bo, 9, QStringLiteral("Winter")), QStringLiteral("Bo")));
    TRecordingNotifier notifier(TDialogAnswer::Cancel);

    // Cancel at the name: nothing written, nothing said.
    std::shared_ptr<TScriptedNames> names = std::make_shared<TScriptedNames>();
    auto ask = [names](const QString& C, const QString& E, QString& T) { return (*names)(C, E, T); };
    EXPECT_FALSE(SaveReportWithUserName(bo, page, 9, ask));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(notifier.Messages.isEmpty());
    ASSERT_EQ(names->Asked.size(), 1);
    EXPECT_TRUE(names->Asked.first().contains(u'"' + HorseInfoFileName(bo, 9) + u'"'));

    // A name: the byte-order mark and the exact page; the message names the file.
    names->Names = {QStringLiteral("Winter")};
    EXPECT_TRUE(SaveReportWithUserName(bo, page, 9, ask));
    EXPECT_EQ(ReportBytes(winter), QByteArray("\xEF\xBB\xBF") + page.toUtf8());
    EXPECT_EQ(notifier.Messages, QStringList{TranslateText(QStringLiteral("FileTxt")) + u' ' +
                                             TranslateTextLowerFirst(QStringLiteral("SavedToTxt")) +
                                             QStringLiteral("\r\n") + QFileInfo(winter).fileName()});

    // The name taken: Cancel at the overwrite question writes and says nothing.
    notifier.Messages.clear();
    names->Names = {QStringLiteral("Winter")};
    notifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_FALSE(SaveReportWithUserName(bo, QStringLiteral("other"), 9, ask));
    EXPECT_EQ(ReportBytes(winter), QByteArray("\xEF\xBB\xBF") + page.toUtf8());
    EXPECT_TRUE(notifier.Messages.isEmpty());

    // No asks for a name again; a name with a path stays in the folder.
    names->Names = {QStringLiteral("Winter"), QStringLiteral("../Spring")};
    notifier.Answers = {TDialogAnswer::No};
    const int asked = names->Asked.size();
    EXPECT_TRUE(SaveReportWithUserName(bo, QStringLiteral("spring"), 9, ask));
    EXPECT_EQ(names->Asked.size(), asked + 2);
    EXPECT_EQ(ReportBytes(winter), QByteArray("\xEF\xBB\xBF") + page.toUtf8());
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("../Spring.html"))));
    EXPECT_EQ(notifier.Messages.size(), 1);

    // No text: the automatic name, the pages' own report, written over without a question.
    const QString automatic = folder + HorseInfoFileName(bo, 9);
    {
        QFile old(automatic);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("shown before");
    }
    const qsizetype questions = notifier.Questions.size();
    names->Names = {QStringLiteral(" ")};
    EXPECT_TRUE(SaveReportWithUserName(bo, page, 9, ask));
    EXPECT_EQ(notifier.Questions.size(), questions);
    EXPECT_EQ(ReportBytes(automatic), QByteArray("\xEF\xBB\xBF") + page.toUtf8());
}

TEST_F(HorseOutputsTest, ProposedPictureNamesCarryAnIsoDate)
{
    THorse horse(QStringLiteral("Bo/Star"));
    GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    const QString name = ProposedPictureFileName(QStringLiteral("NutrientSupply_"), horse, QDate(2026, 3, 5));
    EXPECT_TRUE(name.startsWith(QStringLiteral("NutrientSupply_")));
    EXPECT_TRUE(name.endsWith(QStringLiteral("_2026-03-05.jpg")));
    EXPECT_FALSE(name.contains(u'/'));
}

} // namespace
