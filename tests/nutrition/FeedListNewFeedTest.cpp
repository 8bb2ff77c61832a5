// The new-feed page of the feed list window without a window: the name prefix and
// check, templates, and the import of laboratory files.

#include "LabTestSupport.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedpages/uFeedListNewFeed.h"
#include "nutrition/nutrients/NutrientOrganizer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class NewFeedPageModelTest : public FeedWindowTest {
protected:
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
};

class TNamedOwner : public IFeedListOwner {
public:
    int OwnerID() const override { return 7; }
    QString OwnerName() const override { return QStringLiteral("Yard"); }
};

} // namespace

TEST_F(NewFeedPageModelTest, NamePrefixFollowsTheListKind)
{
    TNamedOwner owner;
    const struct {
        TListKind Kind;
        const char* Name;
        bool Owned;
        const char* Prefix;
    } cases[] = {
        {lkStable, "Stable feeds", true, "Yard-"},
        {lkStable, "Paddock", false, "Paddock-"},
        {lkOther, "Winter list", false, "Winter list-"},
        {lkQuick, "Quick", false, ""},
        {lkUser, "My feeds", false, ""},
        {lkGuaranty, "Guaranty", false, ""},
    };
    for (const auto& c : cases) {
        auto list = MakeList(QString::fromLatin1(c.Name), {}, c.Kind);
        if (c.Owned)
            list->OwnerStable = &owner;
        EXPECT_EQ(NewFeedNamePrefix(list.get()), QString::fromLatin1(c.Prefix)) << c.Name;
    }
    EXPECT_TRUE(NewFeedNamePrefix(nullptr).isEmpty());
}

TEST_F(NewFeedPageModelTest, EmptyAndTakenNamesAreRefusedAtTheNameStep)
{
    for (const char* name : {"", "   ", "timothy HAY"}) {
        Notifier.Questions.clear();
        EXPECT_FALSE(CheckNewFeedName(QString::fromLatin1(name))) << name;
        ASSERT_EQ(Notifier.Questions.size(), 1) << name;
        EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::Continue);
    }
    EXPECT_EQ(Notifier.Questions[0].Caption, TranslateText(QStringLiteral("DuplicatesTxt")));
    EXPECT_TRUE(CheckNewFeedName(QStringLiteral("Timothy hay, second cut")));
}

TEST_F(NewFeedPageModelTest, ATemplateMarksValuesTemplatedAndNotesItInTheUserText)
{
    std::unique_ptr<TFeed> feed = NewEditFeed();
    EXPECT_EQ(feed->FeedType(), hay);
    EXPECT_EQ(feed->VarnholdID(), 0);
    EXPECT_EQ(feed->FeedSource(), ownersource);
    feed->SetUserText(QStringLiteral("Bales from the east field"));
    ApplyTemplateFeed(*feed, *Fixture(TimothyHay));
    ASSERT_TRUE(feed->GetNutrient(QStringLiteral("Calcium")));
    EXPECT_EQ(feed->GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsTemplated);
    EXPECT_NEAR(feed->GetNutrientValue(QStringLiteral("Calcium")), 4.5, 1e-9);
    EXPECT_EQ(feed->UserText(), QStringLiteral("Bales from the east field ") + TranslateText(QStringLiteral("AnalysedFeedTxt")) +
                                    QStringLiteral(" (") + TranslateTextLowerFirst(QStringLiteral("TemplatefeedUsedTxt")) +
                                    QStringLiteral(": Timothy hay). "));
    EXPECT_TRUE(NewFeedReadyMessage(QStringLiteral("Hay")).startsWith(QStringLiteral("Hay\r\n")));
}

// ---- laboratory files ----

namespace {

class LabFileImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
        GNutrientOrganizer()->LoadfromXMLFile(
            QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
        GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
        GFeedCollection() = std::make_shared<TFeedCollection>();
        auto templ = std::make_shared<TFeed>();
        templ->SetFeedName(QStringLiteral("Template hay"));
        templ->SetVarnholdID(KTemplateID);
        templ->SetFeedType(hay);
        templ->SetDryMatter(85.0);
        templ->SetNutrient(QStringLiteral("Starch"), std::make_unique<TNutrient>(QStringLiteral("Starch"), 12.0, nsAnalysed));
        GFeedCollection()->AddOrSetFeed(KTemplateID, templ);
        Folder = Root.Path() + QStringLiteral("/chosen/");
        QDir().mkpath(Folder);
    }
    void TearDown() override
    {
        GNutrientOrganizer().reset();
        GFeedCollection().reset();
    }

    // An asker that answers with the user's template, or cancels.
    TLabTemplateAsker Asker(bool accept)
    {
        return [this, accept](const TFeed& feed, const QString& text, TFeedList*) -> std::optional<TLabTemplateAnswer> {
            ++Asked;
            AskedName = feed.FeedName();
            AskedText = text;
            if (!accept)
                return std::nullopt;
            return TLabTemplateAnswer{tsUserSelectedTemplate, -1, KTemplateID};
        };
    }

    QString Chosen(const QString& name, const QByteArray& bytes)
    {
        const QString file = Folder + name;
        WriteFileBytes(file, bytes);
        return file;
    }

    static constexpr int KTemplateID = 900;
    TTempDataRoot Root;
    TLabFixedClock Clock;
    TRecordingNotifier Notifier{TDialogAnswer::No};
    QString Folder;
    int Asked = 0;
    QString AskedName;
    QString AskedText;
};

} // namespace

TEST_F(LabFileImportTest, EveryLabFileOpensATemplatedFeedAndLeavesTheChosenFileAlone)
{
    const QByteArray uk = ReadFileBytes(LabFixture(QStringLiteral("lab-analysis-uk.xml")));
    // The British file, doubly encoded, with a name holding a non-ASCII letter.
    QByteArray doubled = QString::fromUtf8(uk).replace(QStringLiteral("Top field hay"), QStringLiteral("Top field h\u00F8"))
                             .toUtf8();
    doubled = QString::fromLatin1(doubled).toUtf8();
    const struct {
        const char* Name;
        QByteArray Bytes;
        int Country;
        const char* FeedName;
    } cases[] = {
        {"fkra.xml", ReadFileBytes(LabFixture(QStringLiteral("fkra-export.xml"))), 47, "Meadow haylage <field 3>"},
        {"blgg.xml", ReadFileBytes(LabFixture(QStringLiteral("blgg-export.xml"))), 46, "Haylage bale <north barn>"},
        {"danish.xml", ReadFileBytes(LabFixture(QStringLiteral("danish-export.xml"))), 45, "H\u00F8 fra \u00F8stengen"},
        {"uk.xml", uk, 44, "Top field hay"},
        {"x_Lynvale.xml", uk, 44, "Top field hay"},
        {"double.xml", doubled, 44, "Top field h\u00F8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLabTranslationScope translations(c.Country);
        const QString chosen = Chosen(QString::fromLatin1(c.Name), c.Bytes);
        const QStringList tempBefore = QDir(TPreferences::TempFolder()).entryList(QDir::Files);
        Notifier.Messages.clear();
        std::unique_ptr<TFeed> feed = ImportLaboratoryFeedFile(chosen, nullptr, Asker(true));
        ASSERT_TRUE(feed) << Notifier.Messages.join(u'\n').toStdString();
        EXPECT_EQ(feed->FeedName(), QString::fromUtf8(c.FeedName));
        EXPECT_EQ(AskedName, feed->FeedName());
        EXPECT_FALSE(AskedText.isEmpty());
        ASSERT_TRUE(feed->GetNutrient(QStringLiteral("Starch")));
        EXPECT_EQ(feed->GetNutrient(QStringLiteral("Starch"))->NutrientSource(), nsTemplated);
        EXPECT_EQ(feed->GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsAnalysed);
        EXPECT_TRUE(feed->UserText().contains(QStringLiteral(": Template hay). ")));
        EXPECT_TRUE(feed->Documentation().isEmpty());
        EXPECT_EQ(ReadFileBytes(chosen), c.Bytes);
        EXPECT_EQ(QDir(TPreferences::TempFolder()).entryList(QDir::Files), tempBefore);
    }
}

TEST_F(LabFileImportTest, FilesWithoutAnAnalysisAndCancelGiveNoFeed)
{
    TLabTranslationScope translations(44);
    for (const char* name : {"notes.txt", "empty.xml"}) {
        SCOPED_TRACE(name);
        const QString chosen = Chosen(QString::fromLatin1(name), QByteArray("Hay from the south field, no values"));
        Notifier.Messages.clear();
        EXPECT_FALSE(ImportLaboratoryFeedFile(chosen, nullptr, Asker(true)));
        ASSERT_FALSE(Notifier.Messages.isEmpty());
        EXPECT_TRUE(Notifier.Messages.last().endsWith(QString::fromLatin1(name)));
    }
    EXPECT_EQ(Asked, 0);
    const QString uk = Chosen(QStringLiteral("uk.xml"), ReadFileBytes(LabFixture(QStringLiteral("lab-analysis-uk.xml"))));
    EXPECT_FALSE(ImportLaboratoryFeedFile(uk, nullptr, Asker(false)));
    EXPECT_EQ(Asked, 1);
    EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList(QDir::Files).isEmpty());

    EXPECT_TRUE(IsPdfFileName(QStringLiteral("analysis.PdF")));
    EXPECT_FALSE(IsPdfFileName(QStringLiteral("analysis.xml")));
}
