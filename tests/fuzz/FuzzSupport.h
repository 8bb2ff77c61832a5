#pragma once
// Shared pieces of the fuzz targets.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

// A fuzz target's entry: LYNVALE_FUZZ_TARGET(name)(const uint8_t* Data, size_t Size) { … }.
// In a libFuzzer build it is LLVMFuzzerTestOneInput; in the replay program, which holds
// every target, it is one entry of the table the replay picks from by name.
#ifdef LYNVALE_FUZZ_REPLAY
using TFuzzTarget = int (*)(const uint8_t* Data, size_t Size);
bool RegisterFuzzTarget(const char* Name, TFuzzTarget Target);
#define LYNVALE_FUZZ_TARGET(name)                                                              \
    static int LynvaleFuzz_##name(const uint8_t* Data, size_t Size);                          \
    [[maybe_unused]] static const bool LynvaleFuzzRegistered_##name =                         \
        RegisterFuzzTarget(#name, &LynvaleFuzz_##name);                                        \
    static int LynvaleFuzz_##name
#else
#define LYNVALE_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#endif

// The input as bytes (no copy is kept beyond the call).
inline QByteArray FuzzBytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
}

// The input read as a first line (a pattern; Default when there is no line break) and the
// rest (the text).
inline std::pair<QString, QString> FuzzPatternAndText(const uint8_t* Data, size_t Size, const QString& Default)
{
    const QString all = QString::fromUtf8(FuzzBytes(Data, Size));
    const qsizetype cut = all.indexOf(u'\n');
    return cut < 0 ? std::pair{Default, all} : std::pair{all.left(cut), all.mid(cut + 1)};
}

// Sets up, once per process, what the readers need: a core application, a silent user
// notifier, the English translations and the nutrient organizer of the sample data.
void FuzzSetUpOnce();

// Writes Bytes to a file of this process's scratch folder (named with Suffix) and
// returns its name; the same name is reused by the next input.
QString FuzzInputFile(const QByteArray& Bytes, const QString& Suffix);
// A file name in the scratch folder for a target to write to.
QString FuzzScratchFile(const QString& Name);

// Stops the process with a message when a cheap check fails (libFuzzer and the replay
// both see an abort as a finding).
[[noreturn]] void FuzzCheckFailed(const char* What, const QString& Detail = QString());
#define FUZZ_CHECK(condition, detail)                   \
    do {                                                \
        if (!(condition))                               \
            FuzzCheckFailed(#condition, (detail));      \
    } while (0)
