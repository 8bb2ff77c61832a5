// Benchmarks of foundation routines on hot paths.
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <benchmark/benchmark.h>

#include <iterator>

static void BM_TranslateTextLowerFirst(benchmark::State& state)
{
    const QString key = QStringLiteral("CannotBeEmptyTxt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateTextLowerFirst(key));
}
BENCHMARK(BM_TranslateTextLowerFirst);

// Every nutrient cell of a ration report goes through this formatter.
static void BM_FloatToFixedRightAligned(benchmark::State& state)
{
    const double values[] = {12.345, 0.0042, 1234567.8, -3.5, 987.654321, 0.0};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToFixedRightAligned(8, 2, values[i]));
        i = (i + 1) % std::size(values);
    }
}
BENCHMARK(BM_FloatToFixedRightAligned);
