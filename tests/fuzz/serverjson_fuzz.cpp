// The server's JSON answers read by the foundation and the feeds: a feed's event log,
// the brands the user may edit and an organisation's logo list. A reader that refuses
// an answer keeps nothing of it.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/server/uOrganisations.h"
#include "nutrition/feeds/uFeedProperties.h"

LYNVALE_FUZZ_TARGET(serverjson)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(Data, Size);

    TFeedLogg log;
    try {
        (void)log.ParseFeedEventLog(bytes);
        QStringList report;
        log.Report(report);
        FUZZ_CHECK(log.GetCount() == 0 || !report.isEmpty(), QString::fromUtf8(bytes));
    } catch (const ELynvaleException&) {
        FUZZ_CHECK(log.GetCount() == 0, QString::fromUtf8(bytes));
    }

    QStringList list{QStringLiteral("left over")};
    if (!ReadBrandEditList(bytes, list))
        FUZZ_CHECK(list.isEmpty(), QString::fromUtf8(bytes));
    list = QStringList{QStringLiteral("left over")};
    if (!ReadOrganisationLogoList(bytes, list))
        FUZZ_CHECK(list.isEmpty(), QString::fromUtf8(bytes));
    return 0;
}
