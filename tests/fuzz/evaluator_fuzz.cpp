// Requirement equations from outside data: every text is evaluated silently on a sample
// horse (a lactating mare with weights, so that every word reads a value) and must end
// with a finite result, and with 0 when it failed, without a crash. The text compiled
// once gives the scanning interpreter's value, outcome, error text and error position.
#include "FuzzSupport.h"
#include "register/requirements/uttryksobj.h"
#include "nutrition/requirements/uEquationProgram.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/horse/uHorse.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

THorse& SampleHorse()
{
    static std::unique_ptr<THorse> horse = [] {
        SetFixedClock(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
        auto h = std::make_unique<THorse>(QStringLiteral("Sample"));
        h->Data.AnimalCategory = acLactating;
        h->Data.Sex = seFemale;
        h->Data.BirthDate = QDate(2015, 4, 1);
        h->Data.PartusDate = QDate(2025, 5, 1);
        h->Data.MatingDate = QDate(2025, 6, 1);
        h->BodyWeights.Add(DateToDelphiSerial(QDate(2025, 6, 1)), 520, 0);
        return h;
    }();
    return *horse;
}

} // namespace

LYNVALE_FUZZ_TARGET(evaluator)(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TUttrykk evaluator(text, QStringLiteral("Energy"));
    bool ok = false;
    const double value = evaluator.CalculateHorseRequirements(&SampleHorse(), ok, true);
    if (!std::isfinite(value) || (!ok && value != 0.0))
        std::abort();
    bool compiledOk = false;
    QString error;
    int position = 0;
    const double compiled = TEquationProgram(text).Value(&SampleHorse(), QStringLiteral("Energy"), compiledOk, error, position);
    FUZZ_CHECK(compiledOk == ok, text);
    FUZZ_CHECK(compiled == value || std::abs(compiled - value) <= 1e-9 * std::abs(value), text + QStringLiteral(": %1 against %2").arg(compiled).arg(value));
    FUZZ_CHECK(error == evaluator.FirstErrorText(), text + QStringLiteral(": ") + error + QStringLiteral(" against ") + evaluator.FirstErrorText());
    FUZZ_CHECK(position == evaluator.FirstErrorPos(), text + QStringLiteral(": %1 against %2").arg(position).arg(evaluator.FirstErrorPos()));
    return 0;
}
