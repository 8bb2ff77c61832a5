// Feeds one input to the three breed readers: the server's JSON array (as the program
// wraps it into breeds.json), the user's UserBreeds.json (whole, and what can be read of a
// damaged one) and the legacy breeds XML. Each reader must either load or refuse the input;
// none may crash.

#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "register/breeds/uBreeds.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(breeds)(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    TBreeds standard;
    try {
        standard.LoadFromJson(QStringLiteral("{\"breeds\": ") + text + QStringLiteral("}"));
        standard.LoadFromJson(text);
    } catch (const ELynvaleException&) {
        // invalid JSON is refused with an error
    }
    (void)standard.BreedsAsJson();

    TBreeds user;
    QStringList unread;
    user.LoadUserBreedsFromJson(text, &unread);
    // What is written back must read again alike, every value readable but a weight that
    // was no number, which stays as it stood.
    TBreeds again;
    QStringList unreadAgain;
    const QString written = user.UserBreedsAsJson();
    again.LoadUserBreedsFromJson(written, &unreadAgain);
    for (const QString& value : unreadAgain)
        FUZZ_CHECK(value.contains(QStringLiteral(": maleweight: ")) || value.contains(QStringLiteral(": femaleweight: ")), value);
    FUZZ_CHECK(again.UserBreedsAsJson() == written, written);
    // What is salvaged from a damaged file is well-formed.
    const QString salvaged = SalvageUserBreedsJson(text);
    FUZZ_CHECK(QJsonDocument::fromJson(salvaged.toUtf8()).isObject(), salvaged);
    TBreeds fromDamaged;
    fromDamaged.LoadUserBreedsFromJson(salvaged);

    QTemporaryDir dir;
    if (dir.isValid()) {
        const QString fileName = dir.filePath(QStringLiteral("Breeds.xml"));
        QFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            file.close();
            TBreeds legacy;
            legacy.LoadFromXMLFile(fileName);
            (void)legacy.AsXML();
        }
    }
    return 0;
}
