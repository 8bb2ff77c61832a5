// A web horse (the Horse element that the server delivers for a horse an owner
// registered on the web) read into a new horse.

#include "foundation/text/LineEnds.h"
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "register/seams/IOwnerContacts.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/webhorse/uWebHorseFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QRegularExpression>

#include <exception>

namespace {


// Boolean text of the class library: "True"/"False" in any case, or a number (non-zero
// is true). Anything else throws.
bool WebBoolean(const QString& Text)
{
    const QString t = Text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(Text));
    return n != 0;
}

int WebInteger(const QString& Text)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return n;
}

TFeedTemplate RoughageTemplate(const QString& Key)
{
    if (Key == QLatin1String("Hay"))
        return TemplateFeed_HayMediumCut;
    if (Key == QLatin1String("Haylage") || Key == QLatin1String("Silage"))
        return TemplateFeed_HaylageMediumCut;
    if (Key == QLatin1String("Alfalfa"))
        return TemplateFeed_AlfAlfa;
    if (Key == QLatin1String("Pasture"))
        return TemplateFeed_PastureSummer;
    return TemplateFeed_NotTemplate;
}

QString RoughageDisplayName(const QString& Key)
{
    const auto& names = GRoughageTypeNames();
    return names ? names->DisplayNameForCountry(TPreferences::ActiveCountry(), Key) : Key;
}

QString DiseaseDisplayName(const QString& Key)
{
    const auto& names = GDiseaseNames();
    return names ? names->DisplayNameForCountry(TPreferences::ActiveCountry(), Key) : Key;
}

QString BodyConditionDisplayName(const QString& Key)
{
    const auto& names = GBodyConditionNames();
    return names ? names->DisplayNameForCountry(TPreferences::ActiveCountry(), Key) : Key;
}

QString PastureQualityDisplayName(const QString& Key)
{
    const auto& names = GPastureQualityNames();
    return names ? names->DisplayName(Key) : Key;
}

// The text after the first "=" that follows Key in Block, up to the next "}".
QString ContactValue(const QString& Block, const QString& Key)
{
    const qsizetype at = Block.indexOf(Key);
    if (at < 0)
        return QString();
    const qsizetype eq = Block.indexOf(u'=', at + Key.size());
    if (eq < 0)
        return QString();
    const qsizetype end = Block.indexOf(u'}', eq + 1);
    return Block.mid(eq + 1, end < 0 ? -1 : end - eq - 1);
}

struct TSavedAttachments {
    QStringList Pictures;
    QStringList Analyses;
    QStringList Refused; // diary lines
};

} // namespace

bool THorse::LoadFromWebHorseNode(const QDomElement& HorseNode, bool AddTemplateRoughageFeed, QString* Error)
{
    QString diary;
    const auto flushDiary = [this, &diary] {
        FDiaryStream.append(diary.toUtf8());
        diary.clear();
    };
    try {
        // 1 and 2: name and dates
        WebHorseCountryName.clear();
        const QDomElement nameNode = HorseNode.firstChildElement(QStringLiteral("Name"));
        if (!nameNode.isNull())
            SetName(nameNode.text().trimmed());
        SetCreatedDate(ClockToday());
        try {
            const QDomElement updated = HorseNode.firstChildElement(QStringLiteral("LastUpdated"));
            const QDate date = updated.isNull() ? ClockToday() : ParseDateText(updated.text().trimmed());
            SetLastUpdated(date.isValid() ? date : ClockToday());
        } catch (const std::exception&) {
            SetLastUpdated(ClockToday());
        }
        // 3
        diary += QStringLiteral("WebHorse ") + T("ReceivedTxt") + u' ' + LastUpdated().toString(QStringLiteral("dd/MM/yyyy"))
                 + KCRLF + KCRLF;

        // 4: the owner
        QString customerName;
        const QDomElement customer = HorseNode.firstChildElement(QStringLiteral("Customer"));
        if (!customer.isNull()) {
            WebHorseCountryName = customer.attribute(QStringLiteral("Country")).trimmed();
            customerName = customer.attribute(QStringLiteral("Name")).trimmed();
            const QString email = customer.attribute(QStringLiteral("Email")).trimmed();
            const QString phone = customer.attribute(QStringLiteral("Phone")).trimmed();
            HorseOwner = customerName;
            FHorseOwnerInfoStream.append((QStringLiteral("[{Country=") + WebHorseCountryName + QStringLiteral("} {Customer=")
                                          + customerName + QStringLiteral("} {Email=") + email + QStringLiteral("} {Phone=")
                                          + phone + QStringLiteral("}]"))
                                             .toUtf8());
            diary += T("OwnerInfoTxt") + u':' + KCRLF + T("CountryTxt") + QStringLiteral(": ") + WebHorseCountryName + KCRLF
                     + T("NameTxt") + QStringLiteral(": ") + customerName + KCRLF + T("EmailTxt") + QStringLiteral(": ")
                     + email + KCRLF + T("PhoneTxt") + QStringLiteral(": ") + phone + KCRLF + KCRLF;
        }

        // 5
        const QDomElement message = HorseNode.firstChildElement(QStringLiteral("UserMessage"));
        if (!message.isNull())
            diary += T("OwnerMessageTxt") + u':' + KCRLF + DecodeBase64Text(message.text()) + KCRLF + KCRLF;

        // 6
        const QDomElement varnholdID = HorseNode.firstChildElement(QStringLiteral("VarnholdID"));
        if (!varnholdID.isNull())
            WebHorseVarnholdID = varnholdID.text().trimmed();
        const QDomElement serverID = HorseNode.firstChildElement(QStringLiteral("ServerID"));
        if (!serverID.isNull())
            SetServerID(WebInteger(serverID.text()));

        // 7
        const QDomElement region = HorseNode.firstChildElement(QStringLiteral("Region"));
        if (!region.isNull() && region.hasAttribute(QStringLiteral("Name"))) {
            const QString text = region.attribute(QStringLiteral("Name"));
            const qsizetype colon = text.indexOf(u':');
            WebHorseRegionName = (colon < 0 ? text : text.mid(colon + 1)).trimmed();
        }

        // 8: animal data
        const QDomElement animal = HorseNode.firstChildElement(QStringLiteral("AnimalData"));
        if (!animal.isNull()) {
            const QDomElement height = animal.firstChildElement(QStringLiteral("HeigthHands"));
            if (!height.isNull())
                diary += T("HeightTxt") + QStringLiteral(": ") + height.text() + KCRLF;
            QStringList problems;
            if (!Data.LoadFromXMLNode(animal, &problems))
                throw EConvertError(problems.join(QStringLiteral("; ")));
            if (Data.AnimalCategory == acPregnant)
                Data.GestationLength = 340;
            if (Data.AnimalCategory == acTraining || Data.AnimalCategory == acPregnant) {
                static const double factors[] = {0.25, 0.5, 0.75, 1.0};
                Data.UserDefWorkFactor = factors[qBound(0, int(Data.WorkIntensity), 3)];
            }
            if (Data.AnimalCategory == acMaintenance || Data.AnimalCategory == acPregnant
                || Data.AnimalCategory == acBreedingMale) {
                const QDomElement active = animal.firstChildElement(QStringLiteral("ActiveHorse"));
                if (!active.isNull())
                    Data.FreeToRoam = WebBoolean(active.text());
            } else if (Data.AnimalCategory == acYoung) {
                const QDomElement young = animal.firstChildElement(QStringLiteral("YoungHorseWorkIntensity"));
                if (!young.isNull()) {
                    const QString text = young.text().trimmed();
                    if (text == QLatin1String("No"))
                        Data.YoungHorseWorkIntensity = wiYoungZeroTraining;
                    else if (text == QLatin1String("Light"))
                        Data.YoungHorseWorkIntensity = wiYoungLightTraining;
                    else if (text == QLatin1String("Moderate"))
                        Data.YoungHorseWorkIntensity = wiYoungModerateTraining;
                    else if (text == QLatin1String("Max"))
                        Data.YoungHorseWorkIntensity = wiYoungMaxTraining;
                }
            }
        }

        // 9: breed
        BreedID = 0;
        const QDomElement breedNode = HorseNode.firstChildElement(QStringLiteral("Breed"));
        if (!breedNode.isNull()) {
            const QDomElement breedName = breedNode.firstChildElement(QStringLiteral("Name"));
            const QString name = (breedName.isNull() ? breedNode.text() : breedName.text()).trimmed();
            const TBreed* breed = GStandardBreeds() ? GStandardBreeds()->GetBreed(name) : nullptr;
            if (breed) {
                BreedID = breed->BreedID;
                Data.ExpectedAdultWeight = BreedAdultWeightForSex(breed, Data.Sex);
            }
        }

        // 10: weights
        const QDomElement weights = HorseNode.firstChildElement(QStringLiteral("BodyWeights"));
        if (!weights.isNull()) {
            // A weight sent without a mark is the owner's own: weighed. Only one the sender
            // marked theoretical stays so below.
            QDomElement sent = weights.cloneNode(true).toElement();
            for (QDomElement w = sent.firstChildElement(QStringLiteral("Weight")); !w.isNull();
                 w = w.nextSiblingElement(QStringLiteral("Weight")))
                if (!w.hasAttribute(QStringLiteral("RegBW")) && TextToFloat(w.attribute(QStringLiteral("Kg"))) > 0)
                    w.setAttribute(QStringLiteral("RegBW"), 1);
            BodyWeights.LoadFromXMLNode(sent);
            if (BodyWeights.Count() > 0) {
                BodyWeights.GetWeight(0)->WeightRegistration = 1;
                if (IsAdult()) {
                    TWeight* last = BodyWeights.GetLast();
                    if (last->Weight != HorseBreedAdultBodyWeight())
                        last->WeightRegistration = 1;
                }
            }
            if (!IsAdult()) {
                // A birth weight needs a birth date: without one it would be dated 1899.
                if (Data.BirthDate.isValid()) {
                    BodyWeights.Add(DateToDelphiSerial(Data.BirthDate), BirthWeight(), 1);
                    BodyWeights.SortByDate();
                }
                Data.YoungHorseWeightGainRate = wgNormal;
                const double gain = TheoreticalGain(DateToDelphiSerial(ClockToday()));
                LastPeriodsWeightGain = gain;
                Data.UserDefWeightGain = gain;
            }
        }

        // 11: body condition
        const QDomElement condition = HorseNode.firstChildElement(QStringLiteral("BodyCondition"));
        if (!condition.isNull()) {
            const QString key = condition.text().trimmed();
            diary += T("ConditionTxt") + QStringLiteral(": ") + BodyConditionDisplayName(key) + KCRLF;
            Data.BodyConditionFactor = BodyConditionEnergyFactor(BodyConditionFromKeyName(key));
        }

        // 12: roughage
        const QDomElement roughage = HorseNode.firstChildElement(QStringLiteral("RoughageType"));
        if (!roughage.isNull() && !roughage.firstChildElement().isNull()) {
            const QDomElement quality = HorseNode.firstChildElement(QStringLiteral("PastureQuality"));
            const QDomElement hours = HorseNode.firstChildElement(QStringLiteral("HoursOnPasture"));
            for (QDomElement r = roughage.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
                const QString key = r.text().trimmed();
                std::shared_ptr<TFeed> feed;
                const TFeedTemplate feedTemplate = RoughageTemplate(key);
                if (AddTemplateRoughageFeed && feedTemplate != TemplateFeed_NotTemplate && GFeedCollection())
                    feed = GFeedCollection()->GetTemplateFeed(feedTemplate);
                const bool pasture = key == QLatin1String("Pasture");
                if (pasture) {
                    if (!quality.isNull())
                        Data.UserDefPastureQualityFactor =
                            PastureQualityFactor(PastureQualityFromKeyName(quality.text().trimmed()));
                    if (!hours.isNull())
                        Data.HoursOnPasture = qRound(TextToFloat(hours.text().trimmed()));
                }
                if (AddTemplateRoughageFeed && feed)
                    FeedList->Add(feed->VarnholdID(), std::make_unique<TFeedInfo>());
                QString line = feed ? RoughageDisplayName(key) + QStringLiteral(": ") + feed->FeedName()
                                    : T("RoughageTxt") + QStringLiteral(": ") + RoughageDisplayName(key);
                if (pasture && !quality.isNull() && !hours.isNull())
                    line += QStringLiteral("  ") + UpperFirst(T("PastureQualityTxt")) + QStringLiteral(": ")
                            + PastureQualityDisplayName(quality.text().trimmed()) + QStringLiteral("  ")
                            + UpperFirst(T("HoursOnPastureTxt")) + QStringLiteral(": ")
                            + QString::number(Data.HoursOnPasture);
                diary += line + KCRLF;
            }
            if (FeedList->Count() > 0)
                FeedList->FeedListName = T("RationTxt");
            diary += KCRLF;
        }

        // 13: diseases
        const QDomElement diseases = HorseNode.firstChildElement(QStringLiteral("Diseases"));
        const QDomElement firstDisease = diseases.firstChildElement(QStringLiteral("Disease"));
        if (!firstDisease.isNull()) {
            diary += KCRLF + T("PreviousDiseaseHistoryTxt") + u':' + KCRLF;
            for (QDomElement d = firstDisease; !d.isNull(); d = d.nextSiblingElement())
                diary += QStringLiteral("- ") + DiseaseDisplayName(d.text().trimmed()) + KCRLF;
            diary += KCRLF;
        }

        // 14: attachments
        const QDomElement files = HorseNode.firstChildElement(QStringLiteral("UserFiles"));
        const QDomElement firstFile = files.firstChildElement(QStringLiteral("File"));
        if (!firstFile.isNull()) {
            TSavedAttachments saved;
            const QString imageFolder = TPreferences::UserDataImageFolder();
            const QString analysisFolder = TPreferences::MyFeedAnalysesFolder();
            for (QDomElement f = firstFile; !f.isNull(); f = f.nextSiblingElement()) {
                if (!f.hasAttribute(QStringLiteral("type")))
                    continue;
                const int kind = WebHorseFileTypeFromString(f.attribute(QStringLiteral("type")));
                if (kind == wfUnknown) {
                    Data.HorseImageSource = hiCaveHorse;
                    continue;
                }
                const QString sentName = DecodeBase64Text(f.firstChildElement(QStringLiteral("FileName")).text());
                const QString content = f.firstChildElement(QStringLiteral("FileContent")).text();
                const bool picture = kind == wfHorseImage;
                const QString folder = picture ? imageFolder : analysisFolder;
                QString why;
                const QString name = WebHorseAttachmentName(folder, customerName, sentName, &why);
                if (!name.isEmpty() && SaveWebHorseAttachment(folder, name, content, picture, &why)) {
                    if (picture) {
                        Data.HorseImageSource = hiUserHorse;
                        Data.ImageFileName = name;
                        saved.Pictures << name;
                    } else {
                        saved.Analyses << name;
                    }
                } else {
                    QString shown = sentName;
                    shown.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
                    saved.Refused << TranslateText(why) + QStringLiteral(": ") + shown.left(KMaxWebHorseFileNameLength);
                }
            }
            const int count = int(saved.Pictures.size() + saved.Analyses.size());
            if (count > 0) {
                diary += T("SavedTxt") + u' ' + QString::number(count) + u' ' + T("AttachmentsTxt") + u':' + KCRLF;
                if (!saved.Analyses.isEmpty())
                    diary += T("FeedAnalysisTxt") + QStringLiteral(": ") + analysisFolder + KCRLF
                             + saved.Analyses.join(KCRLF) + KCRLF + KCRLF;
                if (!saved.Pictures.isEmpty())
                    diary += T("ImageTxt") + QStringLiteral(": ") + imageFolder + KCRLF + saved.Pictures.join(KCRLF)
                             + KCRLF + KCRLF;
            }
            for (const QString& line : saved.Refused)
                diary += line + KCRLF;
        }
        flushDiary();
        NormalizeUtf8Stream(FDiaryStream);
        return true;
    } catch (const std::exception& e) {
        flushDiary();
        NormalizeUtf8Stream(FDiaryStream);
        if (Error)
            *Error = QString::fromUtf8(e.what());
        return false;
    }
}

bool THorse::LoadFromWebHorseFile(const QString& FileName, bool AddTemplateRoughageFeed)
{
    QDomDocument doc;
    QString why;
    const QDomElement child = LoadXmlDocumentFromFile(FileName, doc, &why) ? doc.documentElement().firstChildElement()
                                                                          : QDomElement();
    if (child.isNull()) {
        UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + FileName + KCRLF + T("CouldNotReadHorseFileTxt"));
        return false;
    }
    if (child.tagName() != QLatin1String("Horse")) {
        UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + FileName + KCRLF + T("WrongDocumentElementTxt") + u' '
                                   + child.tagName());
        return false;
    }
    QString error;
    if (!LoadFromWebHorseNode(child, AddTemplateRoughageFeed, &error)) {
        UserNotifier().ShowMessage(T("ErrorInFileTxt") + u' ' + FileName + KCRLF + error);
        return false;
    }
    return true;
}

QString THorse::WebHorseContactBlock() const
{
    const QString text = QString::fromUtf8(FHorseOwnerInfoStream);
    const qsizetype at = text.indexOf(QLatin1String("[{Country"));
    if (at < 0)
        return QString();
    const qsizetype end = text.indexOf(u']', at + 1);
    return text.mid(at + 1, end < 0 ? -1 : end - at - 1);
}

QString THorse::WebHorseCustomerName() const { return ContactValue(WebHorseContactBlock(), QStringLiteral("{Customer")); }
QString THorse::WebHorseEmail() const { return ContactValue(WebHorseContactBlock(), QStringLiteral("{Email")); }
QString THorse::WebHorsePhone() const { return ContactValue(WebHorseContactBlock(), QStringLiteral("{Phone")); }

void THorse::GetWebHorseFiles(const QString& Extension, QStringList& sl) const
{
    const QStringList lines = QString::fromUtf8(FDiaryStream).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        if (!line.toLower().contains(Extension))
            continue;
        const qsizetype par = line.indexOf(QLatin1String("\\par"));
        sl << (par < 0 ? line : line.left(par));
    }
}

void THorse::AddWebHorseContactInfo()
{
    IOwnerContacts* contacts = OwnerContacts();
    const QString name = WebHorseCustomerName();
    if (!contacts || contacts->HasContact(name))
        return;
    contacts->AddContact(name, WebHorsePhone(), WebHorseEmail());
}
