#include "uUserData.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/FreedMemory.h"
#include "foundation/core/MappedFile.h"

#include "foundation/text/ComRut.h"
#include "register/stable/HorseDict.h"
#include "register/stable/uWholeSave.h"
#include "register/seams/IStableRegister.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlKeptElements.h"
#include "foundation/xml/XmlNode.h"
#include "foundation/text/uBase64.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/server/uServerBase.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserDataSaveSoon.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kCollectionTag = QStringLiteral("StableCollection");
const QString kClosingTag = QStringLiteral("</StableCollection>");
const QString kUserDataDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

bool Parses(const QByteArray& Bytes, QDomDocument* Document = nullptr, QString* Error = nullptr)
{
    TXmlOutline outline;
    if (!Document && ReadXmlOutline(Bytes, outline))
        return true;
    QDomDocument local;
    QDomDocument& doc = Document ? *Document : local;
    QString message;
    int line = 0;
    int column = 0;
    if (doc.setContent(Bytes, &message, &line, &column))
        return true;
    if (Error)
        *Error = QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column);
    return false;
}

bool HasClosingLine(const QByteArray& Bytes)
{
    for (const QByteArray& line : Bytes.split('\n'))
        if (QString::fromUtf8(line).trimmed().compare(kClosingTag, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray ReadBytes(const QString& FileName, bool* Ok)
{
    QFile file(FileName);
    *Ok = file.open(QIODevice::ReadOnly);
    return *Ok ? file.readAll() : QByteArray();
}

// A file's bytes for the start-up read: the file mapped into memory, its pages shared with
// the system's file cache rather than copied into new memory (new memory is what made a
// large register's start grow faster than its size), or read when it cannot be mapped.
// The bytes are valid while the object lives; what keeps a part of them copies it.
class TMappedText {
public:
    bool Open(const QString& FileName)
    {
        if (!FFile.Open(FileName))
            return false;
        FBytes = FFile.Bytes();
        return true;
    }
    // The text in place of the file's (repaired); the file's bytes stay.
    void Replace(const QByteArray& Bytes) { FBytes = Bytes; }
    const QByteArray& FileBytes() const { return FFile.Bytes(); }
    const QByteArray& Bytes() const { return FBytes; }

    // Gives the pages of the mapped file wholly inside [From, To) back to the system, so
    // that the process does not hold the whole file besides what is read from it.
    void Release(qsizetype From, qsizetype To) const { FFile.Release(From, To); }
    void ReleaseAll() const { FFile.ReleaseAll(); }

    // Writes the text into Device. The file's own bytes go into a file from file to file,
    // in the system's file cache, so that this process does not read them again; else, and
    // what the system does not copy, a piece at a time, each piece of the file given back
    // once written (a small piece: its pages are held while it is written).
    bool WriteTo(QIODevice& Device) const
    {
        constexpr qsizetype piece = qsizetype(1) << 20;
        const bool fromFile = FBytes.constData() == FileBytes().constData();
        qsizetype at = fromFile ? CopyFileInto(Device) : 0;
        if (at < 0)
            return false;
        for (; at < FBytes.size(); at += piece) {
            const qsizetype n = std::min(piece, FBytes.size() - at);
            if (Device.write(FBytes.constData() + at, n) != n)
                return false;
            if (fromFile)
                Release(at, at + n);
        }
        return true;
    }

private:
    // Copies the file's bytes into Device when it is a file, by the system (copy_file_range):
    // how many it copied from the start, -1 when the device failed.
    qsizetype CopyFileInto(QIODevice& Device) const
    {
        auto* target = qobject_cast<QFileDevice*>(&Device);
        if (!FFile.Mapped() || !target || target->handle() < 0 || FFile.Handle() < 0)
            return 0;
        if (!target->flush())
            return -1;
        const qint64 start = target->pos();
        loff_t in = 0;
        loff_t out = start;
        const qsizetype size = FileBytes().size();
        while (in < size) {
            const ssize_t n = copy_file_range(FFile.Handle(), &in, target->handle(), &out, size_t(size - in), 0);
            // Where the system does not copy (another file system, an old kernel), the rest
            // goes through memory.
            if (n <= 0)
                break;
        }
        return in > 0 && !target->seek(start + in) ? -1 : qsizetype(in);
    }

    TMappedFile FFile;
    QByteArray FBytes;
};

// FileName + "_Error", else "_Error2", "_Error3" ... the first name not taken.
QString FreeErrorName(const QString& FileName)
{
    QString name = FileName + QStringLiteral("_Error");
    for (int counter = 2; QFileInfo::exists(name); ++counter)
        name = FileName + QStringLiteral("_Error") + QString::number(counter);
    return name;
}

// Bytes under a free "_Error" name beside FileName; empty when that failed (logged).
QString KeepErrorCopy(const QString& FileName, const QByteArray& Bytes)
{
    const QString name = FreeErrorName(FileName);
    QString error;
    if (SaveFileAtomically(name, Bytes, &error))
        return name;
    ErrorLog(QStringLiteral("Could not copy ") + FileName + QStringLiteral(" to ") + name + QStringLiteral(": ") + error);
    return QString();
}

// The name a stable element carries, for messages about it.
QString ElementStableName(const TXmlNode& Element, int Position)
{
    QString name;
    try {
        name = DecodeBase64Text(Element.firstChildElement(QStringLiteral("StableName")).text());
    } catch (const std::exception&) {
    }
    if (name.trimmed().isEmpty())
        name = Element.firstChildElement(QStringLiteral("StableName0")).text();
    if (name.trimmed().isEmpty())
        name = TranslateText(QStringLiteral("StableTxt")) + QStringLiteral(" %1").arg(Position);
    return name;
}

// Name, or "Name (N)" with the first N from 2 that no stable of the collection has
// (letter case ignored).
QString FreeStableName(const QString& Name)
{
    QString base;
    int counter = 0;
    SplitNameCounter(Name, base, counter);
    for (qint64 n = std::max(counter, 1) + qint64(1);; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
        if (!GStableCollection().HasStable(candidate))
            return candidate;
    }
}

void TellLoadReport(const TUserDataLoadReport& Report)
{
    QStringList lines;
    for (const auto& [from, to] : Report.Renamed)
        lines << TranslateText(QStringLiteral("StableLoadedUnderNewNameTxt")) + QStringLiteral(": \"") + from +
                     QStringLiteral("\" -> \"") + to + u'"';
    for (const QString& name : Report.Skipped)
        lines << TranslateText(QStringLiteral("StableCouldNotBeReadTxt")) + QStringLiteral(": ") + name;
    for (const QString& value : Report.UnreadValues)
        lines << TranslateText(QStringLiteral("ValueCouldNotBeReadTxt")) + QStringLiteral(": ") + value;
    if (lines.isEmpty())
        return;
    if (!Report.ErrorCopy.isEmpty())
        lines << QString() << TranslateText(QStringLiteral("UntouchedFileCopiedToTxt")) + u':' << Report.ErrorCopy;
    UserNotifier().ShowMessage(JoinCrLf(lines));
}

QString HorseCountText(const TStable& Stable)
{
    return QString::number(Stable.HorseCollection().TotalHorseCount()) + u' ' + TranslateTextLowerFirst(QStringLiteral("HorsesTxt"));
}

// UserData.xml read one child of its document element at a time: the light reader's
// outline, each child read from its place only when it is asked for (so that no more than
// one stable's nodes exist at once); for a text the light reader refuses, the DOM.
class TUserDataSource {
public:
    // False when neither reader reads Bytes; Error gets the DOM's message.
    bool Read(const QByteArray& Bytes, QString* Error)
    {
        FDom.clear();
        FDocument = QDomDocument();
        FLight = ReadXmlOutline(Bytes, FOutline);
        if (FLight) {
            FRootTag = FOutline.DocumentElement;
            return true;
        }
        if (!Parses(Bytes, &FDocument, Error))
            return false;
        const QDomElement root = FDocument.documentElement();
        FRootTag = root.tagName();
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            FDom.push_back(e);
        return true;
    }
    const QString& RootTag() const { return FRootTag; }
    int Count() const { return int(FLight ? FOutline.Children.size() : FDom.size()); }
    QString Tag(int Index) const { return FLight ? FOutline.Children[size_t(Index)].Tag : FDom[size_t(Index)].tagName(); }
    // The child's element, valid until the next call.
    TXmlNode Node(int Index)
    {
        if (!FLight)
            return TXmlNode(FDom[size_t(Index)]);
        return FPart.setContent(FOutline, size_t(Index)) ? FPart.documentElement() : TXmlNode();
    }
    // Where the child stands in the text read; empty when the DOM read it.
    std::pair<qsizetype, qsizetype> Range(int Index) const
    {
        if (!FLight)
            return {0, 0};
        const TXmlOutline::TChild& child = FOutline.Children[size_t(Index)];
        return {child.From, child.To};
    }
    // The child as it stands in the text.
    QByteArray Source(int Index)
    {
        if (!FLight)
            return Node(Index).sourceBytes();
        // A copy: the text read may be a mapped file.
        const TXmlOutline::TChild& child = FOutline.Children[size_t(Index)];
        return QByteArray(FOutline.Bytes.constData() + child.From, child.To - child.From);
    }

private:
    bool FLight = false;
    QString FRootTag;
    TXmlOutline FOutline;
    TXmlLiteDocument FPart;
    QDomDocument FDocument;
    std::vector<QDomElement> FDom;
};

const QString kUserDataFileVersionTag = QStringLiteral("FileVersion");
const QString kUserDataStableTag = QStringLiteral("Stable");

// The text UserData.xml held at the last start-up read, until the opening copy of the
// backup ring is written from it.
std::shared_ptr<TMappedText>& OpeningText()
{
    static std::shared_ptr<TMappedText> text;
    static const bool resetRegistered = RegisterProgramStateReset([] { text.reset(); });
    (void)resetRegistered;
    return text;
}

} // namespace

TXmlKeptElements& UserDataKeptElements()
{
    static TXmlKeptElements kept;
    static const bool resetRegistered = RegisterProgramStateReset([] { kept.Clear(); });
    (void)resetRegistered;
    return kept;
}

void AddUserDataKeptElements(TUtf8Lines& Bytes, int Indent, bool BeforeStables)
{
    const QByteArray indent(Indent, ' ');
    for (const TXmlKeptElements::TElement& e : UserDataKeptElements().Elements())
        if (e.After.contains(kUserDataStableTag) != BeforeStables)
            Bytes.Utf8Line(indent + e.Bytes);
}

QString UserDataFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"); }

QString UserDataStartCopyFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserData.$$$"); }

// ---- repair ----------------------------------------------------------------------------

QByteArray RepairStableCollectionClosingTag(const QByteArray& Bytes, bool* Repaired)
{
    if (Repaired)
        *Repaired = false;
    if (Parses(Bytes) || HasClosingLine(Bytes))
        return Bytes;
    QByteArray repaired = Bytes;
    if (!repaired.isEmpty() && !repaired.endsWith('\n'))
        repaired += "\r\n";
    repaired += kClosingTag.toUtf8() + "\r\n";
    if (Repaired)
        *Repaired = true;
    return repaired;
}

bool RepairStableCollectionClosingTag(const QString& FileName)
{
    bool ok = false;
    const QByteArray bytes = ReadBytes(FileName, &ok);
    if (!ok)
        return false;
    bool repaired = false;
    const QByteArray text = RepairStableCollectionClosingTag(bytes, &repaired);
    if (!Parses(text))
        return false;
    if (repaired) {
        QString error;
        if (!SaveFileAtomically(FileName, text, &error))
            ErrorLog(QStringLiteral("Could not save the repaired ") + FileName + QStringLiteral(": ") + error);
    }
    return true;
}

// ---- reading ---------------------------------------------------------------------------

TUserDataLoadReport LoadXMLStablesAndHorsesFromStablesXML(QStringList& ProblemList)
{
    TUserDataLoadReport report;
    const QString fileName = UserDataFileName();
    auto text = std::make_shared<TMappedText>();
    if (!text->Open(fileName)) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("FileNotFoundTxt")) + u' ' + fileName);
        return report;
    }

    // Repaired in memory; the file and its start-up copy change only when the text parses.
    // A file that parses as it is needs no repair (and is read only once).
    bool repaired = false;
    TUserDataSource source;
    QString parseError;
    // The file as read, for the error copies.
    const QByteArray& original = text->FileBytes();
    // The outline's pages stay: the stables read them again at once, and a page given back
    // would have to come again from the file cache. They go back behind the stables' reading.
    bool usable = source.Read(original, nullptr);
    if (!usable) {
        text->Replace(RepairStableCollectionClosingTag(original, &repaired));
        usable = source.Read(text->Bytes(), &parseError);
    }
    if (usable && source.RootTag() != kCollectionTag) {
        parseError = QStringLiteral("The document element is \"") + source.RootTag() +
                     QStringLiteral("\", not \"StableCollection\".");
        usable = false;
    }
    if (!usable) {
        report.Damaged = true;
        // The file is renamed untouched; UserData.$$$ keeps the last good start.
        const QString message = ReportCorruptXmlFile(fileName, parseError);
        report.ErrorCopy = QFileInfo::exists(fileName) ? QString() : message.section(KCRLF, -1);
        ErrorLog(message);
        UserNotifier().ShowMessage(message);
        return report;
    }
    QString error;
    if (repaired && !SaveFileAtomically(fileName, text->Bytes(), &error))
        ErrorLog(QStringLiteral("Could not save the repaired ") + fileName + QStringLiteral(": ") + error);
    // The start copy goes to the disk while the stables are read (it waits for the disk);
    // the reading ends with it, whatever way.
    QString startCopyError;
    // Each stable's pages go back a piece at a time once it is read. The start copy does not
    // read them (see WriteTo).
    std::jthread startCopy([text, name = UserDataStartCopyFileName(), &startCopyError] {
        const auto write = [&text](QIODevice& Device) { return text->WriteTo(Device); };
        if (!SaveFileAtomically(name, write, &startCopyError) && startCopyError.isEmpty())
            startCopyError = QStringLiteral("not written");
    });
    // Kept for the opening copy; the source's views of it end with this function.
    OpeningText() = text;

    // Elements of a newer version or a hand edit are written back where they stood.
    UserDataKeptElements().Clear();
    bool stablesBegun = false;
    for (int i = 0; i < source.Count(); ++i) {
        if (source.Tag(i) == kUserDataStableTag)
            stablesBegun = true;
        else if (source.Tag(i) != kUserDataFileVersionTag)
            UserDataKeptElements().Add({stablesBegun ? QStringList{kUserDataStableTag} : QStringList{kUserDataFileVersionTag}, source.Source(i)});
    }

    // The pages of the stables read go back a megabyte at a time: fewer calls than one a
    // stable (each stops the other threads' use of the memory map for a moment), and little
    // more held.
    constexpr qsizetype giveBackPiece = qsizetype(1) << 20;
    qsizetype givenBack = 0;
    int position = 0;
    for (int i = 0; i < source.Count(); ++i) {
        if (source.Tag(i) != kUserDataStableTag)
            continue;
        const TXmlNode e = source.Node(i);
        ++position;
        auto stable = std::make_unique<TStable>();
        try {
            stable->LoadFromXMLNode(e);
            const qsizetype to = source.Range(i).second;
            if (to - givenBack >= giveBackPiece) {
                text->Release(givenBack, to);
                givenBack = to;
            }
        } catch (const std::exception& ex) {
            // The next save would drop this stable: its element survives in the copy.
            if (report.ErrorCopy.isEmpty())
                report.ErrorCopy = KeepErrorCopy(fileName, original);
            const QString name = ElementStableName(e, position);
            report.Skipped << name;
            ErrorLog(QStringLiteral("UserData.xml: stable \"") + name + QStringLiteral("\" (element %1) skipped: ").arg(position) +
                     QString::fromUtf8(ex.what()));
            continue;
        }
        if (!stable->UnreadValues().isEmpty()) {
            // The next save would drop these values: the copy keeps them.
            if (report.ErrorCopy.isEmpty())
                report.ErrorCopy = KeepErrorCopy(fileName, original);
            for (const QString& value : stable->UnreadValues()) {
                report.UnreadValues << stable->Name() + QStringLiteral(": ") + value;
                ErrorLog(QStringLiteral("UserData.xml: stable \"") + stable->Name() + QStringLiteral("\": ") + value +
                         QStringLiteral(" could not be read; left out"));
            }
        }
        stable->StableFeedList().ExpandWithGuarantyFeeds();
        const QString read = stable->Name();
        QString name = ReplaceIllegalNameChars(read).trimmed();
        if (GStableCollection().HasStable(name)) {
            const QString free = FreeStableName(name);
            report.Renamed << qMakePair(read, free);
            ErrorLog(QStringLiteral("UserData.xml: stable \"") + read + QStringLiteral("\" loaded as \"") + free +
                     QStringLiteral("\"; the name is taken"));
            name = free;
        }
        stable->SetName(name);
        // Feeds the catalogue does not know (today) stay in the rations, counted as missing:
        // only the user removes them.
        stable->HorseCollection().ForEach([](THorse& Horse) {
            if (Horse.FeedList)
                Horse.FeedList->InitMissingFeedCount();
        });

        bool problem = false;
        if (stable->ServerID() <= 0) {
            const TServerOperationResult result = GServerStableCollection().RegisterStableAndHorses(*stable);
            problem = !result.Success && ServerOnline();
            if (problem)
                ProblemList << name;
        }
        QString task = name + QStringLiteral("    ") + HorseCountText(*stable);
        if (problem)
            task += QStringLiteral(". ") + QStringLiteral("   ** ") + TranslateText(QStringLiteral("PleaseControlTxt")) +
                    QStringLiteral(" **");
        ProgressReporter().ReportTask(task);
        StableRegister().AddStableToRunningLynvale(stable.release());
        ++report.Loaded;
    }
    text->ReleaseAll();
    startCopy.join();
    if (!startCopyError.isEmpty())
        ErrorLog(QStringLiteral("Could not save ") + UserDataStartCopyFileName() + QStringLiteral(": ") + startCopyError);
    ProgressReporter().ReportLogg(TranslateText(QStringLiteral("StableAndHorseInputReadyTxt")));
    ProgressReporter().ReportTask(TranslateText(QStringLiteral("WaitForUpdateOfDataTxt")) + QStringLiteral("..."));
    TellLoadReport(report);
    return report;
}

TUserDataLoadReport& LastUserDataLoadReport()
{
    static TUserDataLoadReport report;
    static const bool resetRegistered = RegisterProgramStateReset([] { report = TUserDataLoadReport(); });
    (void)resetRegistered;
    return report;
}

QString LoadUserDataAtStartUp()
{
    LastUserDataLoadReport() = TUserDataLoadReport();
    if (!QFileInfo::exists(UserDataFileName()))
        return QString();
    QStringList problems;
    {
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML started"));
        TUserDataLoadingScope loading;
        LastUserDataLoadReport() = LoadXMLStablesAndHorsesFromStablesXML(problems);
        ServerLog(QStringLiteral("LoadXMLStablesAndHorsesFromStablesXML done"));
    }
    // What the reading of the stables freed is not needed again.
    ReturnFreedMemory();
    return problems.isEmpty() ? QString() : ReportLoadingProblems(problems);
}

QString LoadingProblemFileName()
{
    return TPreferences::UserDataFolder() + QStringLiteral("Error_Loading__") + ClockToday().toString(QStringLiteral("ddMMyyyy")) +
           QStringLiteral("_.txt");
}

QStringList LoadingProblemLines(const QStringList& ProblemList, const QString& FileName)
{
    QStringList lines;
    lines << QString::number(ProblemList.size()) + u' ' + TranslateNoun(QStringLiteral("StablesTxt")) + u' ' +
                 TranslateTextLowerFirst(QStringLiteral("MayContainIncompleteDataTxt")) + u':';
    lines << QString();
    lines << ProblemList;
    lines << QString();
    lines << TranslateText(QStringLiteral("PleaseControlTxt")) + u' ' + TranslateNoun(QStringLiteral("StablesTxt")) + u' ' +
                 TranslateTextLowerFirst(QStringLiteral("AndTxt")) + u' ' + TranslateNoun(QStringLiteral("HorsesTxt"));
    lines << TranslateText(QStringLiteral("ThisMessageIsSavedToFileTxt")) + u':';
    lines << FileName;
    return lines;
}

QString ReportLoadingProblems(const QStringList& ProblemList)
{
    const QString fileName = LoadingProblemFileName();
    const QStringList lines = LoadingProblemLines(ProblemList, fileName);
    QString error;
    if (!SaveFileAtomically(fileName, LinesAsUtf8BomBytes(lines), &error))
        ErrorLog(QStringLiteral("Could not save ") + fileName + QStringLiteral(": ") + error);
    UserNotifier().ShowMessage(JoinCrLf(lines));
    return fileName;
}

// ---- the main window's layout -------------------------------------------------------------

namespace {

QList<TStable*> SortedByName(const QList<TStable*>& Stables)
{
    QList<TStable*> sorted = Stables;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TStable* a, const TStable* b) {
        return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

void TellStableNotWritten(const TStable& Stable, const std::exception& Error, QStringList* FailedStables)
{
    if (FailedStables)
        *FailedStables << Stable.Name();
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("CouldNotWriteUserDataTxt")) +
                               KCRLF + QString::fromUtf8(Error.what()) + KCRLF +
                               TranslateText(QStringLiteral("UseLatestBackupTxt")));
}

// The stable's element at 2 followed by an empty line; false (told) when it cannot be written.
bool StableBlock(TStable& Stable, QStringList& Block, QStringList* FailedStables)
{
    try {
        Stable.SetUseExportXMLFileMode(false);
        Stable.AsXML(Block, 2);
    } catch (const std::exception& e) {
        TellStableNotWritten(Stable, e, FailedStables);
        return false;
    }
    Block << QString();
    return true;
}

// The same into Bytes, the diary written a piece at a time (Stable.WriteXML); a stable that
// cannot be written is told and left out. False when Flush failed.
bool WriteStableBlock(TStable& Stable, TUtf8Lines& Bytes, QStringList* FailedStables, const std::function<bool()>& Flush)
{
    bool written = true;
    try {
        Stable.SetUseExportXMLFileMode(false);
        written = Stable.WriteXML(Bytes, 2, Flush);
    } catch (const std::exception& e) {
        TellStableNotWritten(Stable, e, FailedStables);
        return true;
    }
    Bytes.Line(u"");
    return written;
}

} // namespace

void MakeStablesXML(const QList<TStable*>& Stables, QStringList& sl, QStringList* FailedStables)
{
    sl.clear();
    sl << kUserDataDeclaration << XmlOpenTag(kCollectionTag) << XmlIndent(2) + XmlFileVersionElement(QStringLiteral("3.50"));
    const auto kept = [&sl](bool Before) {
        for (const TXmlKeptElements::TElement& e : UserDataKeptElements().Elements())
            if (e.After.contains(kUserDataStableTag) != Before)
                sl << XmlIndent(2) + QString::fromUtf8(e.Bytes);
    };
    kept(true);
    for (TStable* stable : SortedByName(Stables)) {
        QStringList block;
        if (StableBlock(*stable, block, FailedStables))
            sl << block;
    }
    kept(false);
    sl << kClosingTag;
}

namespace {

// The main window's layout of Stables into Bytes; Flush is called after each stable (false
// ends the writing with false).
bool WriteStablesXML(const QList<TStable*>& Stables, TUtf8Lines& Bytes, QStringList* FailedStables,
                     const std::function<bool()>& Flush)
{
    Bytes.Line(kUserDataDeclaration);
    Bytes.Line(XmlOpenTag(kCollectionTag));
    Bytes.Line(XmlIndent(2) + XmlFileVersionElement(QStringLiteral("3.50")));
    AddUserDataKeptElements(Bytes, 2, true);
    // One stable's lines at a time: the text of the whole file is never held.
    for (TStable* stable : SortedByName(Stables)) {
        if (!WriteStableBlock(*stable, Bytes, FailedStables, Flush) || (Flush && !Flush()))
            return false;
    }
    AddUserDataKeptElements(Bytes, 2, false);
    Bytes.Line(kClosingTag);
    return true;
}

} // namespace

QByteArray StablesXMLBytes(const QList<TStable*>& Stables, QStringList* FailedStables)
{
    TUtf8Lines bytes;
    WriteStablesXML(Stables, bytes, FailedStables, {});
    return bytes.Take();
}

bool SaveStablesXML(const QList<TStable*>& Stables, const QString& FileName, QString* Error)
{
    // A save asked for to come later is this one.
    CancelUserDataSaveSoonBefore(FileName);
    // Written into the file through one buffer, a stable at a time.
    const auto write = [&](QIODevice& Device) {
        const TWholeSaveScope wholeSave;
        TUtf8Lines bytes;
        QStringList failed;
        if (!WriteStablesXML(Stables, bytes, &failed, [&] { return bytes.WriteOut(Device); }) || !bytes.WriteOut(Device))
            return false;
        // The file before this save is copied while it is still there.
        if (!failed.isEmpty() && QFileInfo::exists(FileName)) {
            bool ok = false;
            const QByteArray before = ReadBytes(FileName, &ok);
            const QString copy = ok ? KeepErrorCopy(FileName, before) : QString();
            if (!copy.isEmpty())
                UserNotifier().ShowMessage(failed.join(QStringLiteral(", ")) + KCRLF +
                                           TranslateText(QStringLiteral("UntouchedFileCopiedToTxt")) + u':' + KCRLF + copy);
        }
        return true;
    };
    QString error;
    if (SaveFileThroughWriter(FileName, write, &error))
        return true;
    if (Error) {
        *Error = error;
        return false;
    }
    UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateText(QStringLiteral("CouldNotSaveTxt")) +
                               KCRLF + FileName + KCRLF + KCRLF + error);
    return false;
}

// ---- automatic backups ------------------------------------------------------------------

QString AutomaticBackupFileName(TAutomaticBackupKind Kind, int Index)
{
    return TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData") +
           (Kind == abOnOpen ? QStringLiteral("_OnOpen") : QStringLiteral("_OnClose")) + QString::number(Index) +
           QStringLiteral(".xml");
}

int NextAutomaticBackupIndex(TAutomaticBackupKind Kind)
{
    for (int n = 0; n <= MaxAutomaticBackupIndex; ++n)
        if (!QFileInfo::exists(AutomaticBackupFileName(Kind, n)))
            return n;
    return 0;
}

bool DeletePreviousAutomaticBackup(TAutomaticBackupKind Kind, int Index)
{
    const QString name = AutomaticBackupFileName(Kind, Index == 0 ? MaxAutomaticBackupIndex : Index - 1);
    if (!QFileInfo::exists(name))
        return true;
    if (QFile::remove(name))
        return true;
    ErrorLog(QStringLiteral("Could not delete the automatic backup ") + name);
    return false;
}

namespace {

int WriteAutomaticBackup(TAutomaticBackupKind Kind, int StableCount, int HorseCount,
                         const std::function<bool(QIODevice&)>& Writer)
{
    if (StableCount <= 0 && HorseCount <= 0)
        return -1;
    const int index = NextAutomaticBackupIndex(Kind);
    const QString name = AutomaticBackupFileName(Kind, index);
    QString error;
    if (!SaveFileAtomically(name, Writer, &error)) {
        ErrorLog(QStringLiteral("Could not save the automatic backup ") + name + QStringLiteral(": ") + error);
        return -1;
    }
    DeletePreviousAutomaticBackup(Kind, index);
    return index;
}

} // namespace

int ManageAutomaticBackup(TAutomaticBackupKind Kind, int StableCount, int HorseCount, const QByteArray& Content)
{
    return WriteAutomaticBackup(Kind, StableCount, HorseCount,
                                [&Content](QIODevice& Device) { return Device.write(Content) == Content.size(); });
}

int ManageAutomaticBackup(TAutomaticBackupKind Kind, const QList<TStable*>& Stables)
{
    // The opening copy is the text just read, not the register written anew.
    std::shared_ptr<TMappedText> opening;
    if (Kind == abOnOpen)
        opening = std::exchange(OpeningText(), nullptr);
    int horses = 0;
    for (const TStable* s : Stables)
        horses += s->HorseCollection().TotalCount();
    if (Stables.isEmpty() && horses == 0)
        return -1;
    if (opening && !opening->Bytes().isEmpty())
        return WriteAutomaticBackup(Kind, static_cast<int>(Stables.size()), horses,
                                    [&opening](QIODevice& Device) { return opening->WriteTo(Device); });
    // Written from the register a stable at a time through one buffer, as UserData.xml is.
    const int index = NextAutomaticBackupIndex(Kind);
    const QString name = AutomaticBackupFileName(Kind, index);
    const auto write = [&](QIODevice& Device) {
        TUtf8Lines bytes;
        return WriteStablesXML(Stables, bytes, nullptr, [&] { return bytes.WriteOut(Device); }) && bytes.WriteOut(Device);
    };
    QString error;
    if (!SaveFileThroughWriter(name, write, &error)) {
        ErrorLog(QStringLiteral("Could not save the automatic backup ") + name + QStringLiteral(": ") + error);
        return -1;
    }
    DeletePreviousAutomaticBackup(Kind, index);
    return index;
}
