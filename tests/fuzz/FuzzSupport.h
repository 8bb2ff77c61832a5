#pragma once
// Shared pieces of the fuzz targets.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The input as bytes (no copy is kept beyond the call).
inline QByteArray FuzzBytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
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
