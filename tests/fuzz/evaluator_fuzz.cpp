// Requirement equations from outside data: every text is evaluated silently on a sample
// horse (a lactating mare with weights, so that every word reads a value) and must end
// with a finite result, and with 0 when it failed, without a crash.
#include "FuzzSupport.h"
#include "register/requirements/uttryksobj.h"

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
    return 0;
}
