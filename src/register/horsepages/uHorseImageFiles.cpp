#include "uHorseImageFiles.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/report/PictureRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/breeds/uBreed.h"
#include "register/horse/uHorse.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The last part of a name written with either kind of slash.
QString LastNamePart(const QString& Name)
{
    QString name = Name;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    return name == QLatin1String("..") || name == QLatin1String(".") ? QString() : name;
}

} // namespace

QString UserHorsePictureFile(const QString& StoredName)
{
    const QString name = LastNamePart(StoredName);
    if (name.isEmpty())
        return QString();
    return QDir(TPreferences::UserDataImageFolder()).filePath(name);
}

QString BreedHorsePictureFile(const TBreed* Breed)
{
    if (!Breed || Breed->GlobalName.isEmpty())
        return QString();
    return FindFileIgnoringCase(TPreferences::BreedImagesFolder(), LastNamePart(Breed->ImageFileName()));
}

QString HorsePictureFileOf(THorseImageSource Kind, const QString& Name)
{
    QString file;
    switch (Kind) {
    case hiCaveHorse:
        file = DefaultHorsePicture(TPreferences::BreedImagesFolder());
        break;
    case hiBreedHorse:
        file = FindFileIgnoringCase(TPreferences::BreedImagesFolder(), LastNamePart(Name));
        break;
    case hiUserHorse:
        file = UserHorsePictureFile(Name);
        break;
    }
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

TStoredPicture StoreUserHorsePicture(const QString& Source, const QString& HorseName, const QString& CurrentName)
{
    TStoredPicture result;
    const QString suffix = QFileInfo(Source).suffix();
    const QString base = SafeFileNamePart(HorseName);
    const QDir folder(TPreferences::UserDataImageFolder());
    QDir().mkpath(folder.path());
    const QString current = LastNamePart(CurrentName);
    result.Name = base + u'.' + suffix;
    // A namesake's picture (another stable's horse of this name) keeps its file.
    for (int n = 2; QFileInfo::exists(folder.filePath(result.Name)) &&
                    result.Name.compare(current, Qt::CaseInsensitive) != 0;
         ++n)
        result.Name = base + QStringLiteral(" (%1).").arg(n) + suffix;
    result.Path = folder.filePath(result.Name);

    QImageReader reader(Source);
    const QImage image = reader.read();
    if (image.isNull()) {
        result.Error = reader.errorString() + QStringLiteral("\r\n") + result.Path;
        return result;
    }
    QString error;
    if (suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
        result.Stored = SaveImageAsPNG(image, result.Path, &error);
    else if (image.width() > KStoredPictureWidth)
        result.Stored = ShrinkJpegFile(Source, result.Path, KStoredPictureWidth);
    else
        result.Stored = SaveBitmapAsJpegFile(image, result.Path, 75);
    if (!result.Stored)
        result.Error = (error.isEmpty() ? TranslateText(QStringLiteral("ErrorSavingTxt")) : error) + QStringLiteral("\r\n") +
                       result.Path;
    return result;
}
