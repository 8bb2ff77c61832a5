// The stored forms of a feed: the Feed XML element and the stand-alone feed file, the
// server's feed record, the CSV table and the item form.
#include "nutrition/feeds/Feed.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTextStream>
#include <QTime>

namespace {

// These tag names are shared by the writers and the readers, so a Feed written by FeedAsXML is
// found again by LoadFeedFromXMLNode and ReadNutrients.
const QString KFeed = QStringLiteral("Feed");
const QString KNutrients = QStringLiteral("Nutrients");
const QString KNutrient = QStringLiteral("Nutrient");

// Builds one child element line: indent spaces followed by the element text from XmlElement.
QString Line(int indent, const QString& tag, const QString& value)
{
    return Spaces(indent) + XmlElement(tag, value);
}

QString JoinLines(const QStringList& lines)
{
    // Every line, the last one included, gets KCRLF. A collection file relies on this so that its
    // closing tag starts a new line.
    QString text;
    for (const QString& line : lines)
        text += line + KCRLF;
    return text;
}

// The nutrients of a stored form: the active sequence (FromActiveSchema) or the schema
// "AllNutrients"; every global nutrient name when no organizer, or an empty schema,
// gives none.
QStringList NutrientNames(bool fromActiveSchema)
{
    QStringList names;
    if (const TNutrientOrganizer* organizer = GNutrientOrganizer().get()) {
        if (fromActiveSchema)
            organizer->GetNutrientSequence(names);
        else
            organizer->GetAllNutrientsSequence(names);
    }
    if (names.isEmpty())
        names = GlobalNutrientNameTable();
    return names;
}

// The text of the child element Tag; empty when there is none.
QString ChildText(const QDomElement& node, const QString& tag)
{
    // firstChildElement gives a null element when there is no match, and a null element's text is
    // empty, so a missing field reads as "".
    return node.firstChildElement(tag).text();
}

bool HasChild(const QDomElement& node, const QString& tag)
{
    return !node.firstChildElement(tag).isNull();
}

QDateTime TodayAtMidnight()
{
    // The date from ClockToday at 00:00. It stamps feeds whose source carries no date of its own.
    return QDateTime(ClockToday(), QTime(0, 0));
}

} // namespace

QString CsvText(const QString& text)
{
    // Quotes only when the text holds ';', '"', CR or LF, and doubles each inner quote. So say
    // "hi" becomes "say ""hi""", while Hay stays Hay; SplitCsvFields undoes this.
    static const QString specials = QStringLiteral(";\"\r\n");
    for (const QChar c : text)
        if (specials.contains(c)) {
            QString quoted = text;
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return u'"' + quoted + u'"';
        }
    return text;
}

QStringList SplitCsvFields(const QString& text)
{
    // Splits on ';' outside quotes. A field is emitted only when its ';' is met, so text after the
    // last ';' is dropped, which is why callers append one. For example, a;"b;c"; gives a and b;c.
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one quote character. A single quote
                // ends quoting, and any characters after it up to the next ';' still join the same
                // field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u';') {
            fields << field;
            field.clear();
            fieldStart = true;
            continue;
        }
        // A quote opens quoting only at the start of a field, where leading blanks before it are
        // discarded. A quote met later in a field is kept as an ordinary character.
        if (c == u'"' && fieldStart && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        field += c;
    }
    return fields;
}

double CsvNumberToFloat(const QString& Text)
{
    const QString text = CommaToPoint(Text.trimmed());
    QString number;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'9') || c == u'.' || (i == 0 && c == u'-'))
            number += c;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

// ---------------------------------------------------------------------------
// The Feed XML element

void TFeed::FeedAsXML(QStringList& sl, int Indent) const
{
    // Child elements are indented by Indent + 2 and nutrient lines by Indent + 4.
    const int child = Indent + 2;
    sl << Spaces(Indent) + XmlOpenTag(KFeed);
    sl << Line(child, QStringLiteral("FeedName"), FFeedName);
    sl << Line(child, QStringLiteral("BrandID"), QString::number(FBrandID));
    // The template is written both as a code and as a name. The reader takes the FeedTemplate name
    // for files and looks at TemplateID only in server records.
    sl << Line(child, QStringLiteral("TemplateID"), QString::number(FeedTemplateCode(intFeedTemplate)));
    sl << Line(child, QStringLiteral("FeedTemplate"), FeedTemplateName(intFeedTemplate));
    sl << Line(child, QStringLiteral("FeedSource"), FeedSourceToStr(intFeedSource));
    sl << Line(child, QStringLiteral("Origin"), QString::number(intOrigin));
    sl << Line(child, QStringLiteral("FeedType"), FeedTypeGlobalName(intFeedType));
    sl << Line(child, QStringLiteral("DryMatter"), FloatToFixedRightAligned(6, 2, intDryMatter).trimmed());
    sl << Line(child, QStringLiteral("CarotenRich"), BoolToText(intCarotenRich));
    sl << Line(child, QStringLiteral("UserText"), intUserText);
    sl << Line(child, QStringLiteral("FeedURL"), intFeedUrl);
    // DateTimeToDMYHN text is read back by ParseDateTimeText in ReadFeedElement.
    sl << Line(child, QStringLiteral("Updated"), DateTimeToDMYHN(intLastUpDated));
    sl << Line(child, QStringLiteral("VarnholdID"), QString::number(FVarnholdID));
    sl << Spaces(child) + XmlOpenTag(KNutrients);
    // Only nutrients that are both in the active sequence and held by this feed are written, in
    // sequence order. Held nutrients outside the sequence do not appear.
    for (const QString& key : NutrientNames(true))
        if (const TNutrient* nutrient = GetNutrient(key))
            sl << Spaces(Indent + 4) + nutrient->NutrientAsXML();
    sl << Spaces(child) + XmlCloseTag(KNutrients);
    sl << Spaces(Indent) + XmlCloseTag(KFeed);
}

QString TFeed::FeedAsXMLString() const
{
    QStringList lines;
    // Indent 2 places the Feed inside the FeedCollection root of a collection file;
    // ReportValuesAsXML uses 0 for a stand-alone element.
    FeedAsXML(lines, 2);
    return JoinLines(lines);
}

QString TFeed::ReportValuesAsXML() const
{
    QStringList lines;
    FeedAsXML(lines, 0);
    return JoinLines(lines);
}

void TFeed::SaveToFile(QTextStream& SaveStream) const
{
    // Writes the same " \r" separator that the collection file puts before each feed.
    SaveStream << QStringLiteral(" \r") << FeedAsXMLString();
}

void TFeed::SaveToXMLFile(const QString& FileName, bool ExpressAsDMValues) const
{
    QString element;
    // When ExpressAsDMValues is set, a copy converted with ExpressPerKGFeed is written; this feed
    // keeps its own values either way.
    if (ExpressAsDMValues) {
        const std::unique_ptr<TFeed> copy = GetFeedCopy();
        copy->ExpressPerKGFeed();
        element = copy->FeedAsXMLString();
    } else {
        element = FeedAsXMLString();
    }
    // The file holds the declaration, CR LF, then the Feed element indented by two.
    WriteUtf8TextFile(FileName, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + KCRLF + element);
}

void TFeed::FeedAsTLynvaleXMLObjectXML(QStringList& sl, int Indent) const
{
    // In the object form, source, type and template are written as integers instead of names. Dry
    // matter uses width 15, and the date is a Delphi serial with seven decimals.
    const int child = Indent + 2;
    sl << Spaces(Indent) + XmlOpenTag(QStringLiteral("Item"));
    sl << Line(child, QStringLiteral("FeedName"), FFeedName);
    sl << Line(child, QStringLiteral("BrandID"), QString::number(FBrandID));
    sl << Line(child, QStringLiteral("Origin"), QString::number(intOrigin));
    sl << Line(child, QStringLiteral("FeedSource"), QString::number(static_cast<int>(intFeedSource)));
    sl << Line(child, QStringLiteral("FeedType"), QString::number(static_cast<int>(intFeedType)));
    sl << Line(child, QStringLiteral("DryMatter"), FloatToFixedRightAligned(15, 2, intDryMatter).trimmed());
    sl << Line(child, QStringLiteral("FeedTemplate"), QString::number(static_cast<int>(intFeedTemplate)));
    sl << Line(child, QStringLiteral("IsCarotenRich"), BoolToText(intCarotenRich));
    sl << Line(child, QStringLiteral("UserText"), intUserText);
    sl << Line(child, QStringLiteral("FeedURL"), intFeedUrl);
    sl << Line(child, QStringLiteral("LastUpdated"),
               FloatToFixedRightAligned(14, 7, DateTimeToDelphiSerial(intLastUpDated)).trimmed());
    sl << Line(child, QStringLiteral("VarnholdID"), QString::number(FVarnholdID));
    // Documentation always holds this fixed text, whatever the feed.
    sl << Line(child, QStringLiteral("Documentation"), QStringLiteral("XXDocumentationXX"));
    sl << Spaces(child) + XmlOpenTag(KNutrients);
    // All held nutrients are written in FNutrientDict order, not filtered by any sequence as
    // FeedAsXML does.
    for (const auto& [key, nutrient] : FNutrientDict)
        nutrient->NutrientAsTLynvaleXMLObjectXML(sl, Indent + 4);
    sl << Spaces(child) + XmlCloseTag(KNutrients);
    sl << Spaces(Indent) + XmlCloseTag(QStringLiteral("Item"));
}

// ---------------------------------------------------------------------------
// Readers of the Feed element

void TFeed::ReadNutrients(const QDomElement& FeedNode)
{
    // A missing Nutrients child gives a null element, so the loop runs zero times and the held
    // nutrients stay as they are.
    const QDomElement nutrients = FeedNode.firstChildElement(KNutrients);
    for (QDomElement node = nutrients.firstChildElement(KNutrient); !node.isNull();
         node = node.nextSiblingElement(KNutrient)) {
        // A nutrient already held under the Name attribute is updated in place. Any other is
        // created and stored under the name it reports, replacing an entry with that key.
        if (TNutrient* existing = GetNutrient(node.attribute(QStringLiteral("Name")))) {
            existing->SetValuesFromXMLNode(node);
            continue;
        }
        std::unique_ptr<TNutrient> nutrient = TNutrient::CreatefromXMLNode(node);
        const QString key = nutrient->Name();
        FNutrientDict[key] = std::move(nutrient);
    }
}

void TFeed::ReadFeedElement(const QDomElement& FeedNode, bool ServerRecord)
{
    // Fields read without a HasChild test fall back to empty text when absent, and that empty text
    // still goes through the converter.
    FFeedName = ChildText(FeedNode, QStringLiteral("FeedName"));
    // Server records carry no Brand text; the brand name is set later from the brand ID.
    if (!ServerRecord)
        intBrandName = ChildText(FeedNode, QStringLiteral("Brand"));
    FBrandID = StrToInt(ChildText(FeedNode, QStringLiteral("BrandID")));

    if (!ServerRecord || HasChild(FeedNode, QStringLiteral("FeedSource")))
        intFeedSource = StrToFeedSource(ChildText(FeedNode, QStringLiteral("FeedSource")));

    // TemplateID 100 to 112 is mapped through its digits, for example 105 gives
    // FeedTemplateFromText("105"); any other code gives TemplateFeed_NotTemplate. A FeedTemplate
    // element, when present, is read afterwards and wins.
    if (ServerRecord && HasChild(FeedNode, QStringLiteral("TemplateID"))) {
        const int code = StrToInt(ChildText(FeedNode, QStringLiteral("TemplateID")));
        intFeedTemplate = (code >= 100 && code <= 112) ? FeedTemplateFromText(QString::number(code))
                                                       : TemplateFeed_NotTemplate;
    }
    if (!ServerRecord || HasChild(FeedNode, QStringLiteral("FeedTemplate")))
        intFeedTemplate = FeedTemplateFromText(ChildText(FeedNode, QStringLiteral("FeedTemplate")));

    // The file form uses StrToFeedType and the server form uses FeedTypeFromName. A server record
    // without FeedType keeps the current type.
    if (!ServerRecord)
        intFeedType = StrToFeedType(ChildText(FeedNode, QStringLiteral("FeedType")));
    else if (HasChild(FeedNode, QStringLiteral("FeedType")))
        intFeedType = FeedTypeFromName(ChildText(FeedNode, QStringLiteral("FeedType")));

    intOrigin = StrToInt(ChildText(FeedNode, QStringLiteral("Origin")));
    intDryMatter = TextToFloat(ChildText(FeedNode, QStringLiteral("DryMatter")));
    intCarotenRich = TextIsTrue(ChildText(FeedNode, QStringLiteral("CarotenRich")));
    intUserText = ChildText(FeedNode, QStringLiteral("UserText"));
    intFeedUrl = ChildText(FeedNode, QStringLiteral("FeedURL"));

    // A server record without Updated is stamped today at midnight; the file form always parses
    // the text.
    if (!ServerRecord || HasChild(FeedNode, QStringLiteral("Updated")))
        intLastUpDated = ParseDateTimeText(ChildText(FeedNode, QStringLiteral("Updated")));
    else
        intLastUpDated = TodayAtMidnight();

    // A server record without VarnholdID keeps the ID the feed already holds.
    if (!ServerRecord || HasChild(FeedNode, QStringLiteral("VarnholdID")))
        FVarnholdID = StrToInt(ChildText(FeedNode, QStringLiteral("VarnholdID")));

    ReadNutrients(FeedNode);
}

bool TFeed::LoadFeedFromXMLNode(const QDomElement& FeedNode)
{
    // Any ELynvaleException from reading is caught and shown with the name and ID read so far.
    // Fields read before the error stay in the feed, and the result is false.
    try {
        ReadFeedElement(FeedNode, false);
        // A brand ID of -1 leaves intBrandName as read from the Brand element.
        if (FBrandID != -1)
            intBrandName = GBrands().GetBrandName(FBrandID);
        return true;
    } catch (const ELynvaleException& error) {
        UserNotifier().ShowMessage(T("ErrorLoadingFeedTxt") + u' ' + FFeedName + QStringLiteral(", ID = ")
                                   + QString::number(FVarnholdID) + KCRLF + error.Message());
        return false;
    }
}

bool TFeed::LoadFeedFromXMLFile(const QString& Filename)
{
    if (!QFileInfo::exists(Filename)) {
        UserNotifier().ShowMessage(T("FileNotFoundTxt") + QStringLiteral(": ") + Filename);
        return false;
    }
    QDomDocument document;
    // A file that does not parse and a file whose root is not Feed both get the same message and
    // false.
    if (!LoadXmlDocumentFromFile(Filename, document) || document.documentElement().tagName() != KFeed) {
        UserNotifier().ShowMessage(Filename + KCRLF + T("NotAValidFeedFileTxt"));
        return false;
    }
    return LoadFeedFromXMLNode(document.documentElement());
}

// ---------------------------------------------------------------------------
// The server's feed record

void TFeed::LoadfromVarnholdFeed2(const QByteArray& Response, int RequestedFeedID)
{
    QDomDocument document;
    {
        QString message;
        int line = 0;
        int column = 0;
        // A response that is not XML throws before anything in the feed has changed.
        if (!document.setContent(Response, false, &message, &line, &column))
            throw ELynvaleException(QStringLiteral("The feed record is no XML document: %1 (line %2, column %3)")
                                        .arg(message)
                                        .arg(line)
                                        .arg(column));
    }
    const QDomElement root = document.documentElement();
    const QString name = root.attribute(QStringLiteral("name"));
    QString description = root.attribute(QStringLiteral("description"));
    // The server's fixed "missing" texts count as no description or URL, so further down they do
    // not replace the feed's own texts.
    if (description == QStringLiteral("Feed description missing"))
        description.clear();
    QString url = root.attribute(QStringLiteral("url"));
    if (url == QStringLiteral("Feed URL missing"))
        url.clear();
    const QString brandId = root.attribute(QStringLiteral("brand_id"));

    QString content;
    try {
        // The content child's text is base64-decoded, then decoded as UTF-8 with error tracking.
        const QByteArray bytes = DecodeBase64Bytes(root.firstChildElement(QStringLiteral("content")).text().trimmed());
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(bytes);
        // Invalid UTF-8 is only reported: content stays empty, so the XML step is skipped, but the
        // attributes are still applied below.
        if (decoder.hasError()) {
            UserNotifier().ShowMessage(name + KCRLF + TranslateText(QStringLiteral("ErrorTxt"))
                                       + u' ' + T("DecodingFeedContentTxt") + KCRLF + KCRLF
                                       + T("ContentNotValidUtf8Txt"));
        } else if (decoded.isEmpty()) {
            // Empty content returns before anything is set, so the feed stays exactly as it was.
            UserNotifier().ShowMessage(T("EmptyFeedRecordDroppedTxt") + KCRLF
                                       + T("NameTxt") + QStringLiteral(": ") + name + KCRLF
                                       + QStringLiteral("ID = ") + QString::number(RequestedFeedID));
            return;
        } else {
            content = decoded;
        }
    } catch (const ELynvaleException& error) {
        // A decoding exception ends the load with the feed unchanged.
        UserNotifier().ShowMessage(T("FeedDownloadStoppedTxt") + KCRLF + error.Message());
        return;
    }

    if (!content.isEmpty()) {
        QDomDocument feedDocument;
        QString message;
        int line = 0;
        int column = 0;
        // Content that is not XML throws out of this method; nothing has been assigned yet at this
        // point.
        if (!feedDocument.setContent(content, false, &message, &line, &column))
            throw ELynvaleException(QStringLiteral("The content of the feed record \"%1\" is no XML document: %2 "
                                                   "(line %3, column %4)")
                                        .arg(name, message)
                                        .arg(line)
                                        .arg(column));
        const QDomElement feedNode = feedDocument.documentElement();
        // Content whose root is not Feed is skipped without a message, and the attributes are
        // still applied.
        if (feedNode.tagName() == KFeed) {
            try {
                // Errors while reading are reported, and the method then goes on. The feed keeps
                // whatever was read before the error, and the attributes below still apply.
                ReadFeedElement(feedNode, true);
            } catch (const ELynvaleException& error) {
                UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' '
                                           + TranslateTextLowerFirst(QStringLiteral("ReadingTxt")) + u' ' + name
                                           + QStringLiteral(", ") + T("XmlDataEmptyOrInvalidTxt") + KCRLF + KCRLF
                                           + error.Message());
            }
        }
    }

    // The attributes are applied last and override the content: the name always, the URL and
    // description only when non-empty, the brand ID always. The feed is then converted with
    // ExpressPerKGFeed.
    FFeedName = name;
    if (!url.isEmpty())
        intFeedUrl = url;
    if (!description.isEmpty())
        intUserText = description;
    FBrandID = StrToInt(brandId);
    intBrandName = GBrands().GetBrandName(FBrandID);
    ExpressPerKGFeed();
}

// ---------------------------------------------------------------------------
// The CSV table

void TFeed::CSV_ExcelFeedHeaders(QStringList& sl, bool UseDMValues)
{
    // Clears sl, so the header lines have to come before any feed line.
    sl.clear();
    const QStringList names = NutrientNames(false);
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    // The units line holds the label, eight empty fields, then "g/kg" in the tenth column, above
    // DryMatter. One unit per nutrient follows (empty without an organizer), and the final ';'
    // leaves an empty field above UserText.
    QString units = UseDMValues ? QStringLiteral("VALUES PER KG DM ->;;;;;;;;;g/kg;")
                                : QStringLiteral("VALUES PER KG FEED ->;;;;;;;;;g/kg;");
    const QString perKg = UseDMValues ? QStringLiteral("/kg DM;") : QStringLiteral("/kg Feed;");
    for (const QString& name : names)
        units += (organizer ? organizer->GetUnit(name) : QString()) + perKg;
    units += u';';
    // Ten fixed columns, in the order FeedAsCSV writes them. LoadFromStandardCSV matches them by
    // name, not by position.
    QString header = QStringLiteral("FeedName;Brand;Distribution;Origin;FeedType;FeedURL;FeedNo;S_ID;Carotene;DryMatter;");
    for (const QString& name : names)
        header += name + u';';
    header += QStringLiteral("UserText;");
    sl << units << header;
}

QString TFeed::FeedAsCSV(bool UseDMValues, bool AnalysedNutrientsOnly) const
{
    QStringList fields;
    // Only name, brand, URL and user text pass through CsvText; the other fields are written as
    // they are.
    fields << CsvText(FFeedName) << CsvText(intBrandName) << FeedSourceToStr(intFeedSource)
           << QString::number(intOrigin) << FeedTypeToString(intFeedType) << CsvText(intFeedUrl)
           << QString::number(FeedTemplateCode(intFeedTemplate)) << QString::number(FVarnholdID)
           << BoolToText(intCarotenRich) << FloatToFixedRightAligned(15, 1, intDryMatter * 10.0).trimmed();
    for (const QString& name : NutrientNames(false)) {
        const TNutrient* nutrient = GetNutrient(name);
        // Per kg dry matter has no value without dry matter.
        if (!nutrient || (AnalysedNutrientsOnly && nutrient->NutrientSource() != nsAnalysed) ||
            (UseDMValues && intDryMatter <= 0.0)) {
            fields << QString();
            continue;
        }
        const double value = UseDMValues ? PerKgDM(nutrient->Value()) : nutrient->Value();
        // Values are written with two decimals and no exponent; skipped nutrients leave an empty
        // field, so the columns stay aligned.
        fields << FloatToTextNoExponent(5, 2, value);
    }
    // Empty user text is written as "-". The trailing ';' matches the header's closing
    // "UserText;".
    fields << CsvText(intUserText.isEmpty() ? QStringLiteral("-") : intUserText);
    return fields.join(u';') + u';';
}

void TFeed::LoadFromStandardCSV(const QString& HeaderString, const QString& FeedString, bool DMValuesUsed)
{
    // The appended ';' makes SplitCsvFields emit the last field. Only the first count columns,
    // where both lines have a field, are used.
    const QStringList names = SplitCsvFields(HeaderString + u';');
    const QStringList values = SplitCsvFields(FeedString + u';');
    const qsizetype count = std::min(names.size(), values.size());

    QSet<QString> seen;
    // A repeated non-empty column name throws before any field is assigned, so the feed stays
    // unchanged.
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = names.at(i).trimmed();
        if (name.isEmpty())
            continue;
        if (seen.contains(name))
            throw ELynvaleException(T("ColumnOccursTwiceTxt").arg(name));
        seen.insert(name);
    }

    // Columns may come in any order, and names that are not recognised are ignored.
    const QStringList nutrientNames = NutrientNames(false);
    for (qsizetype i = 0; i < count; ++i) {
        const QString name = names.at(i).trimmed();
        const QString value = values.at(i).trimmed();
        if (name == QStringLiteral("FeedName")) {
            FFeedName = value;
        } else if (name == QStringLiteral("Brand")) {
            intBrandName = value;
            FBrandID = GBrands().GetBrandID(value);
        } else if (name == QStringLiteral("Distribution")) {
            intFeedSource = StrToFeedSource(value);
        } else if (name == QStringLiteral("FeedType")) {
            intFeedType = StrToFeedType(value);
        } else if (name == QStringLiteral("Origin")) {
            intOrigin = StrToInt(value);
        } else if (name == QStringLiteral("FeedURL")) {
            intFeedUrl = value;
        } else if (name == QStringLiteral("FeedNo")) {
            intFeedTemplate = FeedTemplateFromText(value);
        } else if (name == QStringLiteral("S_ID")) {
            FVarnholdID = StrToInt(value);
        } else if (name == QStringLiteral("Carotene")) {
            intCarotenRich = TextIsTrue(value);
        } else if (name == QStringLiteral("UserText")) {
            intUserText = value;
        } else if (name == QStringLiteral("DryMatter")) {
            // Divided by 10, the inverse of FeedAsCSV: "355.0" gives 35.5.
            intDryMatter = CsvNumberToFloat(value) / 10.0;
        } else if (!name.isEmpty() && !value.isEmpty() && nutrientNames.contains(name) && !HasNutrient(name)) {
            FNutrientDict[name] = std::make_unique<TNutrient>(name, CsvNumberToFloat(value), nsAnalysed);
        }
    }
    intLastUpDated = TodayAtMidnight();
    // Values read per kg feed are converted with ExpressPerKGDM; when DMValuesUsed is set they are
    // kept as read.
    if (!DMValuesUsed)
        ExpressPerKGDM();
}
