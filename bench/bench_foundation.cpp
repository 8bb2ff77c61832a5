// Benchmarks of foundation routines on hot paths.
#include "uTranslationOrganizor.h"

#include <benchmark/benchmark.h>

static void BM_TranslateTextLowerFirst(benchmark::State& state)
{
    const QString key = QStringLiteral("CannotBeEmptyTxt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateTextLowerFirst(key));
}
BENCHMARK(BM_TranslateTextLowerFirst);
