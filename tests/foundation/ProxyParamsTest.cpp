// Proxy settings: summary text, file form, reading old files; the password never
// leaves memory in clear.
#include "common/TestFiles.h"
#include "common/RecordingNotifier.h"
#include "common/ShippedTexts.h"
#include "foundation/settings/uProxyParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


// Reads the whole file as raw bytes so the saved form can be compared byte for byte, line ends
// included. If opening fails, the test records a failure and goes on, and readAll then gives an
// empty array.
QByteArray ReadFile(const QString& fileName)
{
    QFile f(fileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(ProxyParams, SummaryAtStart)
{
    // The summary wording depends on which shipped texts are active, so a test that checks text
    // picks them first.
    UseShippedTexts(44);
    // A fresh object's summary has a header line and a blank line, then one line per setting with
    // a bracketed hint, all joined by CRLF. An empty password shows as "not given", and an empty
    // server or user name leaves only a blank after the "=".
    EXPECT_EQ(ProxyParams().GetSettings(),
              QStringLiteral("The proxy settings Lynvale uses for its web traffic:\r\n"
                             "\r\n"
                             "Password not given  [the password, when the proxy asks for one]\r\n"
                             "Proxy port = 0  [the port the proxy listens on]\r\n"
                             "Proxy server =   [the name of the proxy server]\r\n"
                             "Proxy user name =   [the user name, when the proxy asks for one]"));
    // With this set only the opening words are checked, so the rest of the wording may change
    // freely.
    UseShippedTexts(47);
    EXPECT_TRUE(ProxyParams().GetSettings().startsWith(QStringLiteral("Proxyinnstillingene Lynvale bruker")));
    // Building summaries from temporary objects leaves the user's own proxy settings unset.
    EXPECT_EQ(UserProxyParams(), nullptr);
}

TEST(ProxyParams, CreateTakesPasswordPortServerUser)
{
    UseShippedTexts(44);
    // The constructor takes password, port, server and user name in that order, which differs from
    // the order of the summary lines.
    const TProxyParams params(QStringLiteral("s3cret"), 8080, QStringLiteral("proxy.example.org"),
                              QStringLiteral("anna"));
    EXPECT_EQ(params.ProxyPassWord(), QStringLiteral("s3cret"));
    EXPECT_EQ(params.ProxyPort(), 8080);
    EXPECT_EQ(params.ProxyServer(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(params.ProxyUserName(), QStringLiteral("anna"));

    const QString settings = params.GetSettings();
    // A password that is set appears in the summary only as asterisks. Index 2 is the first
    // setting line after the header and the blank line.
    EXPECT_FALSE(settings.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(settings.split(QStringLiteral("\r\n")).value(2),
              QStringLiteral("Proxy password = ********  [the password, when the proxy asks for one]"));
    EXPECT_TRUE(settings.contains(QStringLiteral("Proxy server = proxy.example.org  [the name")));
    EXPECT_TRUE(settings.endsWith(QStringLiteral("Proxy user name = anna  [the user name, when the proxy asks for one]")));
}

TEST(ProxyParams, FileFormLeavesThePasswordOut)
{
    // The ampersand in the server name checks that the file form escapes it and that reading the
    // file back unescapes it.
    const TProxyParams params(QStringLiteral("s3cret"), 3128, QStringLiteral("a&b.example"), QStringLiteral("anna"));
    // The password element is written but left empty, so the saved file does not hold the
    // password.
    const QString expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                            "<proxyparams>\r\n"
                                            "  <proxyserver>a&amp;b.example</proxyserver>\r\n"
                                            "  <proxyport>3128</proxyport>\r\n"
                                            "  <proxyusername>anna</proxyusername>\r\n"
                                            "  <proxypassword></proxypassword>\r\n"
                                            "</proxyparams>\r\n");
    EXPECT_EQ(params.GetAsXml(), expected);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("UserProxySettings.xml"));
    ASSERT_TRUE(params.SaveToFile(fileName));
    const QByteArray bytes = ReadFile(fileName);
    // SaveToFile writes the file form plus one more CRLF, encoded as UTF-8.
    EXPECT_EQ(bytes, (expected + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(bytes.contains("s3cret"));

    TRecordingNotifier notifier;
    // Starting from different values shows that loading replaces every field, the password
    // included, which takes the file's empty value.
    TProxyParams read(QStringLiteral("old"), 1, QStringLiteral("old"), QStringLiteral("old"));
    ASSERT_TRUE(read.LoadfromFile(fileName));
    EXPECT_EQ(read.ProxyServer(), QStringLiteral("a&b.example"));
    EXPECT_EQ(read.ProxyPort(), 3128);
    EXPECT_EQ(read.ProxyUserName(), QStringLiteral("anna"));
    EXPECT_TRUE(read.ProxyPassWord().isEmpty());
    // A load that succeeds sends no notice.
    EXPECT_TRUE(notifier.Messages.isEmpty());

    QString error;
    // A missing folder makes the save fail and fills the optional error text.
    EXPECT_FALSE(params.SaveToFile(dir.filePath(QStringLiteral("no/such/folder.xml")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProxyParams, OldFileWithPasswordIsReadIntoMemory)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("old.xml"));
    // This file has no user name element and a port padded with spaces.
    WriteFileBytes(fileName, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<proxyparams>\r\n"
                        "  <proxyserver>p</proxyserver>\r\n  <proxyport> 81 </proxyport>\r\n"
                        "  <proxypassword>pw</proxypassword>\r\n</proxyparams>\r\n");
    const std::unique_ptr<TProxyParams> params = TProxyParams::CreateFromFile(fileName);
    EXPECT_EQ(params->ProxyServer(), QStringLiteral("p"));
    // Spaces around the port number are accepted.
    EXPECT_EQ(params->ProxyPort(), 81);
    EXPECT_TRUE(params->ProxyUserName().isEmpty()); // missing element
    // A password found in an older file is still read into memory, even though the file form
    // written here leaves it out.
    EXPECT_EQ(params->ProxyPassWord(), QStringLiteral("pw"));
}

TEST(ProxyParams, UnusableFilesAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    struct TCase {
        const char* Name;
        // Empty content means the file is never written, which gives the not-found case.
        QByteArray Content; // empty: no file
        QString Message;
    };
    UseShippedTexts(44);
    // Builds the message expected for a file that exists but cannot be used: the full path, then a
    // fixed phrase.
    const auto notValid = [&](const char* name) {
        return dir.filePath(QString::fromLatin1(name)) + QStringLiteral(": not a valid file of proxy settings");
    };
    // The cases fail in different ways: no file, a root element with the wrong letter case, no
    // port element, a port that is not a whole number, and XML with no closing tag.
    const TCase cases[] = {
        {"missing.xml", {}, QStringLiteral("File not found: ") + dir.filePath(QStringLiteral("missing.xml"))},
        {"case.xml", "<ProxyParams><proxyport>1</proxyport></ProxyParams>", notValid("case.xml")},
        {"noport.xml", "<proxyparams><proxyserver>x</proxyserver></proxyparams>", notValid("noport.xml")},
        {"badport.xml", "<proxyparams><proxyport>80a</proxyport></proxyparams>", notValid("badport.xml")},
        {"broken.xml", "<proxyparams><proxyport>1</proxyport>", notValid("broken.xml")},
    };
    for (const TCase& c : cases) {
        const QString fileName = dir.filePath(QString::fromLatin1(c.Name));
        if (!c.Content.isEmpty())
            WriteFileBytes(fileName, c.Content);
        // A fresh notifier per case, so each failure must report exactly one message.
        TRecordingNotifier notifier;
        // The known starting values let the test show that a failed load leaves them all
        // untouched.
        TProxyParams params(QStringLiteral("pw"), 8080, QStringLiteral("server"), QStringLiteral("user"));
        EXPECT_FALSE(params.LoadfromFile(fileName)) << c.Name;
        // The message lists are compared exactly, so a second notice or a missing one fails the
        // case.
        EXPECT_EQ(notifier.Messages, QStringList{c.Message}) << c.Name;
        EXPECT_EQ(params.ProxyServer(), QStringLiteral("server")) << c.Name;
        EXPECT_EQ(params.ProxyPort(), 8080) << c.Name;
        EXPECT_EQ(params.ProxyPassWord(), QStringLiteral("pw")) << c.Name;
    }
}
