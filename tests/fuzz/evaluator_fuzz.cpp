// Requirement equations from outside data: every text is evaluated silently on a sample
// horse and must end with a finite result, without a crash.
#include "uttryksobj.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TUttrykk evaluator(text, QStringLiteral("Energy"));
    bool ok = false;
    const double value = evaluator.CalculateHorseRequirements(nullptr, ok, true);
    if (!std::isfinite(value) || (!ok && value != 0.0))
        std::abort();
    return 0;
}
