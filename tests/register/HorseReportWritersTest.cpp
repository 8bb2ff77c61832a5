// The writers of a horse's report files and the body weight page.
#include "common/HorseReportTestSupport.h"

#include "common/FullFileSystem.h"
#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/draw/uMealChart.h"
#include "register/reports/uHorseReports.h"
#include "register/reports/uHorseWeightPage.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

const QByteArray KBom("\xEF\xBB\xBF");

class HorseReportWritersTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        FMare = MakeMare();
        FMare->OwnerStablePtr = &FStable;
        // An older weighing and an estimate with a time of day.
        FMare->BodyWeights.Add(DateToDelphiSerial(QDate(2025, 11, 20)), 480, 1);
        FMare->BodyWeights.Add(DateToDelphiSerial(QDate(2026, 1, 10)) + 0.5, 491.6, 0);
    }

    QStringList FolderFiles() const
    {
        return QDir(HorseReportsFolder(*FMare)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    TStable FStable{QStringLiteral("Hill farm")};
    std::unique_ptr<THorse> FMare;
};

// The RTF text of the diary read back: control words "\par" and "\tab", the escapes
// "\\", "\{", "\}" and "\uN?"; groups other than the document's own are skipped.
QStringList ReadRtfLines(const QByteArray& Rtf)
{
    QStringList lines;
    QString line;
    int depth = 0;
    const QByteArray body = Rtf.mid(Rtf.indexOf("\\fs20") + 5);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            continue;
        }
        if (c != '\\') {
            line += QChar(c);
            continue;
        }
        const char next = body[++i];
        if (next == '\\' || next == '{' || next == '}') {
            line += QChar(next);
            continue;
        }
        qsizetype end = i;
        while (end < body.size() && std::isalpha(uchar(body[end])))
            ++end;
        const QByteArray word = body.mid(i, end - i);
        qsizetype numberEnd = end;
        while (numberEnd < body.size() && (body[numberEnd] == '-' || std::isdigit(uchar(body[numberEnd]))))
            ++numberEnd;
        const int number = body.mid(end, numberEnd - end).toInt();
        i = numberEnd;
        if (word == "u") {
            line += QChar(ushort(number)); // the "?" after it is the skipped fallback
        } else {
            if (body[i] != ' ')
                --i;
            if (word == "par") {
                lines << line;
                line.clear();
            } else if (word == "tab") {
                line += u'\t';
            }
        }
    }
    EXPECT_EQ(depth, -1); // the document's closing brace
    return lines;
}

TEST_F(HorseReportWritersTest, BodyWeightPageAndItsFile)
{
    const QString page = WeightDevelopmentGraphicAsHTML(*FMare);
    ExpectMatchesGolden(page, HorseReportFixture(QStringLiteral("weight-page.html")));

    // Without the graph's PNG the file is the page as one text: BOM, page, CR LF.
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    const QString file = PathHorseInfoFileName(*FMare, 5);
    EXPECT_EQ(ReadFileBytes(file), KBom + page.toUtf8() + "\r\n");
    EXPECT_FALSE(ReadFileBytes(file).contains("<img"));

    // With it the picture goes between the CR and the LF ahead of the closing body tag.
    const QString graph = PathHorseInfoFileName(*FMare, 13);
    WriteFileBytes(graph, "png");
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    const QByteArray withGraph = ReadFileBytes(file);
    const QByteArray image = " <img src=\"" + graph.toUtf8() + "\" /> ";
    EXPECT_TRUE(withGraph.endsWith("\r" + image + "\n</body></html>\r\n\r\n"));
    EXPECT_EQ(withGraph.size(), KBom.size() + page.toUtf8().size() + image.size() + 2);

    // A horse without weighings: the header row only.
    auto none = MakeHorse(QStringLiteral("None"), acMaintenance, 0);
    EXPECT_FALSE(WeightDevelopmentGraphicAsHTML(*none).contains(QStringLiteral("<td align=\"center\">")));
}

TEST_F(HorseReportWritersTest, TheGraphPathIsEscapedInThePage)
{
    THorse odd(QStringLiteral("Rock & \"Roll\""));
    odd.OwnerStablePtr = &FStable;
    odd.BodyWeights.Add(DateToDelphiSerial(Today()), 450, 1);
    const QString graph = PathHorseInfoFileName(odd, 13);
    ASSERT_TRUE(graph.contains(u'&'));
    WriteFileBytes(graph, "png");
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(odd));
    const QString text = QString::fromUtf8(ReadFileBytes(PathHorseInfoFileName(odd, 5)));
    EXPECT_TRUE(text.contains(QStringLiteral(" <img src=\"") + HtmlEscape(graph) + QStringLiteral("\" /> ")));
    EXPECT_FALSE(text.contains(graph));
}

TEST_F(HorseReportWritersTest, EncodingsOfThePages)
{
    // One text: the feeding plan, the extended plan, the simple page and the treatments.
    ASSERT_TRUE(LagForplanAsHTMLFil(*FMare, true));
    EXPECT_EQ(ReadFileBytes(PathHorseInfoFileName(*FMare, 1)), KBom + ForplanAsHTML(*FMare, true).toUtf8() + "\r\n");
    ASSERT_TRUE(LagForplanExtendedAsHTMLFil(*FMare, false));
    EXPECT_EQ(ReadFileBytes(PathHorseInfoFileName(*FMare, 9)),
              KBom + ForplanExtendedAsHTML(*FMare, false).toUtf8() + "\r\n");
    ASSERT_TRUE(LagRationSimpleAsHtmlFil(*FMare));
    EXPECT_EQ(ReadFileBytes(PathHorseInfoFileName(*FMare, 8)), KBom + RationSimpleAsHTML(*FMare).toUtf8() + "\r\n");
    bool written = false;
    const QString treatments = TreatmentListAsHTMLFile(*FMare, &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(treatments, PathHorseInfoFileName(*FMare, 6));
    EXPECT_EQ(ReadFileBytes(treatments),
              KBom + FMare->TreatmentList.TreatmentReport(QStringLiteral("Bella: treatments")).toUtf8() + "\r\n");

    // Line by line: every line of the requirement page (the page head has lone CRs)
    // ends with CR LF.
    ASSERT_TRUE(RequirementsAsHTMLFile(*FMare));
    const QByteArray requirements = ReadFileBytes(PathHorseInfoFileName(*FMare, 3));
    const QByteArray golden = ReadFileBytes(ReportFixture(HorseReportFixture(QStringLiteral("requirements-file.html"))));
    EXPECT_EQ(requirements, golden);
    EXPECT_TRUE(golden.startsWith(KBom));
    EXPECT_EQ(requirements.count("\r"), requirements.count("\r\n"));
    EXPECT_EQ(requirements.count("\n"), requirements.count("\r\n"));

    // The meal chart: its lines, each followed by CR LF.
    ASSERT_TRUE(MealChartAsHtmlFile(*FMare));
    QStringList chart;
    MealChartAsHTML(*FMare, chart);
    EXPECT_EQ(ReadFileBytes(PathHorseInfoFileName(*FMare, 4)), KBom + (chart.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    const struct {
        const char* Text;
        const char* Bytes;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"\r\n", "\r\n"},
        {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},
        {"a\r\n\r\n", "a\r\n\r\n"},
        {"\xC3\xB8\r", "\xC3\xB8\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportLineBytes(QString::fromUtf8(c.Text)), KBom + QByteArray(c.Bytes)) << c.Text;
}

TEST_F(HorseReportWritersTest, OneFilePerDay)
{
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    FMare->BodyWeights.Add(DateToDelphiSerial(Today()), 512, 1);
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("05Body weight_Bella_05032026_00.html")});
    EXPECT_TRUE(ReadFileBytes(PathHorseInfoFileName(*FMare, 5)).contains(">  512<"));

    SetFixedClock(QDateTime(Today().addDays(1), QTime(8, 0)));
    ASSERT_TRUE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    EXPECT_EQ(FolderFiles(), (QStringList{QStringLiteral("05Body weight_Bella_05032026_00.html"),
                                          QStringLiteral("05Body weight_Bella_06032026_00.html")}));
}

TEST_F(HorseReportWritersTest, AFolderThatCannotBeWrittenKeepsTheOlderFiles)
{
    // Root writes past folder permissions: the stable's report folder is then a link to
    // a small file system mounted read-only.
    TFullFileSystem disk;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    TStable locked(QStringLiteral("Locked yard"));
    const QString folder = TPreferences::UserReportsFolder() + QStringLiteral("Locked yard");
    if (asRoot) {
        ASSERT_TRUE(QDir().mkpath(TPreferences::UserReportsFolder()));
        ASSERT_TRUE(QFile::link(disk.Path(), folder));
    }
    FMare->OwnerStablePtr = &locked;
    ASSERT_EQ(HorseReportsFolder(*FMare), folder + QStringLiteral("/"));
    TRecordingHorseStableWindows windows;
    ASSERT_TRUE(windows.OpenHorseWindow(FMare.get()));
    windows.Windows.last().Diary = QStringList{QStringLiteral("Shod today")};

    const int kinds[] = {0, 1, 3, 4, 5, 6, 8, 9};
    for (int kind : kinds)
        ASSERT_TRUE(SaveFileAtomically(PathHorseInfoFileName(*FMare, kind), "older " + QByteArray::number(kind)));
    if (asRoot)
        ASSERT_TRUE(disk.MakeReadOnly());
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    TRecordingNotifier notifier;
    const auto path = [&](int kind) { return PathHorseInfoFileName(*FMare, kind); };
    const QString error = QStringLiteral("Error saving\r\n");
    EXPECT_FALSE(LagForplanAsHTMLFil(*FMare, true));
    EXPECT_FALSE(LagForplanExtendedAsHTMLFil(*FMare, true));
    EXPECT_FALSE(LagRationSimpleAsHtmlFil(*FMare));
    bool written = true;
    EXPECT_EQ(TreatmentListAsHTMLFile(*FMare, &written), path(6));
    EXPECT_FALSE(written);
    // Each message names the file and, on a line of its own, why it was not saved.
    const QList<int> told = {1, 9, 8, 6};
    ASSERT_EQ(notifier.Messages.size(), told.size()) << notifier.Messages.join(u'|').toStdString();
    for (qsizetype i = 0; i < told.size(); ++i) {
        const QString head = error + path(told[i]) + QStringLiteral("\r\n");
        EXPECT_TRUE(notifier.Messages[i].startsWith(head)) << notifier.Messages[i].toStdString();
        EXPECT_GT(notifier.Messages[i].size() - head.size(), 5) << notifier.Messages[i].toStdString();
    }
    notifier.Messages.clear();

    EXPECT_FALSE(RequirementsAsHTMLFile(*FMare));
    EXPECT_FALSE(MealChartAsHtmlFile(*FMare));
    EXPECT_FALSE(WeightDevelopmentGraphicAsHTMLFile(*FMare));
    EXPECT_TRUE(notifier.Messages.isEmpty());

    written = true;
    EXPECT_EQ(HorseDiaryAsRtfFile(*FMare, &written), path(0));
    EXPECT_FALSE(written);
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Could not save:\r\n") + path(0)});

    for (int kind : kinds)
        EXPECT_EQ(ReadFileBytes(path(kind)), "older " + QByteArray::number(kind)) << kind;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), int(std::size(kinds)));
    if (!asRoot)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        QFile::remove(folder);
}

TEST_F(HorseReportWritersTest, AHorseWithoutStableWritesNothing)
{
    THorse loose(QStringLiteral("Loose"));
    TRecordingNotifier notifier;
    EXPECT_FALSE(LagForplanAsHTMLFil(loose, true));
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("Error saving\r\n") + HorseInfoFileName(loose, 1)
                                             + QStringLiteral("\r\nThe horse belongs to no stable, so it has no report folder.")});
    EXPECT_FALSE(RequirementsAsHTMLFile(loose));
    EXPECT_FALSE(QFile::exists(HorseInfoFileName(loose, 1)));
    EXPECT_FALSE(QFile::exists(HorseInfoFileName(loose, 3)));
}

TEST_F(HorseReportWritersTest, DiaryAsRtf)
{
    bool written = true;
    const QString path = HorseDiaryAsRtfFile(*FMare, &written);
    EXPECT_EQ(path, PathHorseInfoFileName(*FMare, 0));
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFile::exists(path));

    TRecordingHorseStableWindows windows;
    ASSERT_TRUE(windows.OpenHorseWindow(FMare.get()));
    const QStringList diary = {
        QStringLiteral("Wormed {twice}"), QStringLiteral("Folder C:\\Horses\\Bella"), QString(),
        QStringLiteral("Fj\u00F8rd, bl\u00E5 \u20AC 5 \U0001F40E"), QStringLiteral("a\tb"),
    };
    windows.Windows.last().Diary = diary;
    EXPECT_EQ(HorseDiaryAsRtfFile(*FMare, &written), path);
    EXPECT_TRUE(written);
    const QByteArray rtf = ReadFileBytes(path);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    for (const char c : rtf)
        EXPECT_EQ(uchar(c) & 0x80, 0) << "non-ASCII byte";
    EXPECT_TRUE(rtf.contains("\\{twice\\}"));
    EXPECT_TRUE(rtf.contains("C:\\\\Horses\\\\Bella"));
    EXPECT_TRUE(rtf.contains("Fj\\u248?rd"));
    EXPECT_EQ(ReadRtfLines(rtf), diary);

    // A line holding line breaks becomes several lines; control characters go.
    EXPECT_EQ(ReadRtfLines(DiaryLinesAsRtf({QStringLiteral("one\r\ntwo\rthree\nfour\x01")})),
              (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                           QStringLiteral("four")}));
}

TEST_F(HorseReportWritersTest, WebHorseFileCount)
{
    EXPECT_EQ(WebHorseFileCount(*FMare, QStringLiteral(".pdf")), 0);
    FMare->WebHorseFileNames = std::make_unique<QStringList>(QStringList{
        QStringLiteral("report.pdf"), QStringLiteral("Scan.Pdf"), QStringLiteral("pdf"), QStringLiteral("PDF"),
        QStringLiteral("scan.pdf.jpg"), QStringLiteral("lab.XML"), QStringLiteral("archive.tar.pdf")});
    EXPECT_EQ(WebHorseFileCount(*FMare, QStringLiteral(".PDF")), 3);
    EXPECT_EQ(WebHorseFileCount(*FMare, QStringLiteral(".xml")), 1);
    EXPECT_EQ(WebHorseFileCount(*FMare, QStringLiteral("pdf")), 0);
    EXPECT_EQ(WebHorseFileCount(*FMare, QString()), 0);
    FMare->WebHorseFileNames->clear();
    EXPECT_EQ(WebHorseFileCount(*FMare, QStringLiteral(".pdf")), 0);
}

} // namespace
