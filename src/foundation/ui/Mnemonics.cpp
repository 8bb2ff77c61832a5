#include "Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <functional>

QString CaptionWithoutMnemonic(const QString& Caption)
{
    QString plain;
    plain.reserve(Caption.size());
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == u'&') {
            if (i + 1 < Caption.size() && Caption[i + 1] == u'&') {
                plain += u'&';
                ++i;
            }
            continue;
        }
        plain += Caption[i];
    }
    return plain;
}

QChar CaptionMnemonic(const QString& Caption)
{
    for (qsizetype i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != u'&')
            continue;
        if (Caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return Caption[i + 1].toLower();
    }
    return QChar();
}

namespace {

bool IsPlainLetter(QChar C)
{
    const QChar low = C.toLower();
    return (low >= u'a' && low <= u'z') || (low >= u'0' && low <= u'9');
}

// The caption with its mnemonic before the plain text's character at Index.
QString MarkedCaption(const QString& Plain, qsizetype Index)
{
    QString marked;
    for (qsizetype i = 0; i < Plain.size(); ++i) {
        if (i == Index)
            marked += u'&';
        marked += Plain[i];
        if (Plain[i] == u'&')
            marked += u'&';
    }
    return marked;
}

} // namespace

QStringList WithUniqueMnemonics(const QStringList& Captions)
{
    QStringList plain;
    for (const QString& caption : Captions)
        plain << CaptionWithoutMnemonic(caption);
    QList<qsizetype> chosen(plain.size(), -1);
    QSet<QChar> taken;

    // Each round offers every caption still without a letter its candidates of one kind.
    using TCandidate = std::function<bool(const QString&, qsizetype)>;
    const auto wordStart = [](const QString& Text, qsizetype I) { return I == 0 || !Text[I - 1].isLetterOrNumber(); };
    const auto firstLetter = [](const QString& Text, qsizetype I) {
        for (qsizetype j = 0; j < Text.size(); ++j)
            if (Text[j].isLetterOrNumber())
                return j == I;
        return false;
    };
    const QList<TCandidate> rounds = {
        [&](const QString& T, qsizetype I) { return firstLetter(T, I) && IsPlainLetter(T[I]); },
        [&](const QString& T, qsizetype I) { return wordStart(T, I) && IsPlainLetter(T[I]); },
        [&](const QString& T, qsizetype I) { return IsPlainLetter(T[I]); },
        [&](const QString& T, qsizetype I) { return T[I].isLetterOrNumber(); },
    };
    for (const TCandidate& candidate : rounds) {
        for (qsizetype n = 0; n < plain.size(); ++n) {
            if (chosen[n] >= 0)
                continue;
            const QString& text = plain[n];
            // A shortcut shown after a tab is no part of the caption.
            const qsizetype end = text.contains(u'\t') ? text.indexOf(u'\t') : text.size();
            for (qsizetype i = 0; i < end; ++i) {
                const QChar letter = text[i].toLower();
                if (text[i].isLetterOrNumber() && candidate(text, i) && !taken.contains(letter)) {
                    chosen[n] = i;
                    taken.insert(letter);
                    break;
                }
            }
        }
    }

    QStringList result;
    for (qsizetype n = 0; n < plain.size(); ++n)
        result << MarkedCaption(plain[n], chosen[n]);
    return result;
}

namespace {

void AssignMnemonicsOf(const QList<QAction*>& Actions)
{
    QList<QAction*> entries;
    QStringList captions;
    for (QAction* action : Actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        entries << action;
        captions << action->text();
    }
    const QStringList marked = WithUniqueMnemonics(captions);
    for (qsizetype n = 0; n < entries.size(); ++n) {
        if (entries[n]->text() != marked[n])
            entries[n]->setText(marked[n]);
        if (QMenu* sub = entries[n]->menu())
            AssignMnemonics(sub);
    }
}

} // namespace

void AssignMnemonics(QMenuBar* Bar)
{
    if (Bar)
        AssignMnemonicsOf(Bar->actions());
}

void AssignMnemonics(QMenu* Menu)
{
    if (Menu)
        AssignMnemonicsOf(Menu->actions());
}
