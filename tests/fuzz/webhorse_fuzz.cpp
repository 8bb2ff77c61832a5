// Feeds one input to the web-horse readers: the count reply, the overview reply and the
// Horse element of the intake (as the document element or its first child). Each must
// read or refuse it without a crash, and every attachment the intake writes must be a
// plain name inside its folder.

#include "FuzzSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "register/horse/uHorse.h"
#include "shell/webhorse/uWebHorse.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

namespace {

void IntakeHorse(const QByteArray& Bytes)
{
    QDomDocument doc;
    if (!doc.setContent(Bytes))
        return;
    QDomElement horseNode = doc.documentElement();
    if (horseNode.tagName() != QLatin1String("Horse"))
        horseNode = horseNode.firstChildElement(QStringLiteral("Horse"));
    if (horseNode.isNull())
        return;
    const QString images = TPreferences::UserDataImageFolder();
    const QString analyses = TPreferences::MyFeedAnalysesFolder();
    THorse horse;
    QString error;
    if (horse.LoadFromWebHorseNode(horseNode, true, &error))
        FUZZ_CHECK(error.isEmpty(), error);
    const QString picture = horse.Data.ImageFileName;
    FUZZ_CHECK(!picture.contains(u'/') && !picture.contains(u'\\'), picture);
    QStringList lines;
    horse.GetWebHorseFiles(QStringLiteral(".jpg"), lines);
    (void)horse.WebHorseCustomerName();
    (void)horse.WebHorseEmail();
    (void)horse.WebHorsePhone();
    // Nothing beside the two folders' own files; they are emptied for the next input.
    for (const QString& folder : {images, analyses}) {
        QDir dir(folder);
        for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            FUZZ_CHECK(info.isFile(), info.absoluteFilePath());
            QFile::remove(info.absoluteFilePath());
        }
    }
}

} // namespace

LYNVALE_FUZZ_TARGET(webhorse)(const uint8_t* data, size_t size)
{
    FuzzSetUpOnce();
    const QByteArray bytes = FuzzBytes(data, size);
    int total = 0, fresh = 0;
    if (!ReadWebHorseCountReply(bytes, total, fresh))
        FUZZ_CHECK(total == 0 && fresh == 0, QString());
    TWebHorseInfoCollection horses;
    horses.ReadOverview(bytes);
    for (const auto& [key, info] : horses.Records())
        FUZZ_CHECK(key >= 0 && key < TWebHorseInfoCollection::KMaxRecords, QString());
    QStringList keys;
    horses.GetWebHorseInfoCollectionIDList(keys);
    FUZZ_CHECK(keys.size() == horses.Count(), QString());
    IntakeHorse(bytes);
    return 0;
}
