// The treatments page's search address, quarantine and done texts and its page file.
#include "TreatmentTestSupport.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/horsepages/uHorseTreatmentsPage.h"
#include "register/treatments/uTreatments.h"

namespace {

class HorseTreatmentsPageTest : public TreatmentWorldTest {
protected:
    // Copies the current deployment settings, swaps in only the search address and sets them back,
    // so every other setting stays as it was.
    static void TpUseEngine(const QString& Address)
    {
        TDeploymentSettings settings = DeploymentSettings();
        settings.WebSearchURL = Address;
        SetDeploymentSettings(settings);
    }
    // Expected texts go through the same translation as the page's own texts, so the comparisons
    // hold in any language.
    static QString TpKey(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
};

TEST_F(HorseTreatmentsPageTest, SearchNameIsEncodedInTheAddressAndShownAsTyped)
{
    TpUseEngine(QStringLiteral("https://search.example.org/?q="));
    const QString name = QStringLiteral("Dental check & co #2");
    const QString address = TreatmentSearchAddress(name);
    // Worked example: each space becomes %20, "&" becomes %26 and "#" becomes %23, then "+" joins
    // the word Horse to the end.
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://search.example.org/?q=Dental%20check%20%26%20co%20%232+")))
        << address.toStdString();
    EXPECT_TRUE(address.endsWith(QStringLiteral("+Horse")));
    // One query parameter only: the name adds none.
    EXPECT_EQ(address.count(u'&'), 0);
    EXPECT_EQ(address.count(u'#'), 0);
    // The hint shows the bare engine address with the name exactly as typed, not encoded.
    EXPECT_EQ(TreatmentSearchHint(name), QStringLiteral("https://search.example.org/?q=") + name);

    // An empty engine address turns the search off: both the address and the hint come back empty.
    TpUseEngine(QString());
    EXPECT_TRUE(TreatmentSearchAddress(name).isEmpty());
    EXPECT_TRUE(TreatmentSearchHint(name).isEmpty());
}

TEST_F(HorseTreatmentsPageTest, QuarantineShowsOnlyAFutureDate)
{
    struct TCase {
        int Days; // from today; 9999: no date
        bool Quarantine;
    } cases[] = {{5, true}, {1, true}, {0, false}, {-3, false}, {9999, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        const QDate date = c.Days == 9999 ? QDate() : TreatmentToday().addDays(c.Days);
        const TQuarantineState s = QuarantineState(date);
        EXPECT_EQ(s.Quarantine, c.Quarantine);
        if (c.Quarantine) {
            EXPECT_EQ(s.PickerDate, date);
            EXPECT_EQ(s.Text, TpKey("QuarantineTxt") + QStringLiteral(" --> ") + date.toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            // Without a quarantine the date picker starts on today.
            EXPECT_EQ(s.PickerDate, TreatmentToday());
            EXPECT_EQ(s.Text, TpKey("NoQuarantineTxt"));
        }
    }
}

TEST_F(HorseTreatmentsPageTest, DoneWithinAWeekAheadCountsAsDone)
{
    struct TCase {
        int Days;
        bool Done;
    } cases[] = {{-2, true}, {7, true}, {8, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        TTreatment t;
        t.SetPlannedDate(TreatmentToday());
        t.SetDoneDate(TreatmentToday().addDays(c.Days));
        const TTreatmentDoneState s = TreatmentDoneState(t);
        EXPECT_EQ(s.Done, c.Done);
        if (c.Done) {
            EXPECT_EQ(s.Text, TpKey("DoneDateTxt") + u' ' + t.DoneDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(s.ImageIndex, TreatmentImageDone);
        } else {
            // A treatment that is not done shows its colour code as its image.
            EXPECT_EQ(s.ImageIndex, t.GetColorCode());
        }
    }
}

TEST_F(HorseTreatmentsPageTest, PageIsWrittenAsUtf8WithByteOrderMark)
{
    ASSERT_TRUE(WriteTreatmentPage(QStringLiteral("<p>Ærø</p>")));
    QFile file(TPreferences::TempTreatmentHTMLFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark, keeps "Æ" and "ø" as UTF-8 bytes, and ends
    // the text with CR LF.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF<p>\xC3\x86r\xC3\xB8</p>\r\n"));
}

} // namespace
