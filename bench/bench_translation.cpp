// Lookups of translated texts: the path taken by nearly every caption, column title
// and report row. One upper-casing of the key and at most two hashed searches.
#include "foundation/translation/uTranslationOrganizor.h"

#include <benchmark/benchmark.h>

namespace {

// 2000 English keys, every other one also in Norwegian; Norwegian active.
void InstallTable()
{
    auto org = std::make_unique<TLanguageOrganizer>();
    TLanguageTranslation& en = org->AddCountry(44);
    TLanguageTranslation& nb = org->AddCountry(47);
    for (int i = 0; i < 2000; ++i) {
        const QString key = QStringLiteral("SampleKey%1Txt").arg(i);
        en.Add(key, QStringLiteral("English text %1").arg(i));
        if (i % 2 == 0)
            nb.Add(key, QStringLiteral("Norsk tekst %1").arg(i));
    }
    org->SetActiveCountry(47);
    GLanguageOrganizer() = std::move(org);
}

void Lookup(benchmark::State& state, const QString& key)
{
    InstallTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateText(key));
    GLanguageOrganizer().reset();
}

void BM_TranslateActiveLanguage(benchmark::State& state) { Lookup(state, QStringLiteral("SampleKey1000Txt")); }
void BM_TranslateEnglishFallback(benchmark::State& state) { Lookup(state, QStringLiteral("SampleKey1001Txt")); }
void BM_TranslateMissingKey(benchmark::State& state) { Lookup(state, QStringLiteral("NoSuchKeyTxt")); }

void BM_TranslateTextLowerFirstTable(benchmark::State& state)
{
    InstallTable();
    const QString key = QStringLiteral("SampleKey1000Txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateTextLowerFirst(key));
    GLanguageOrganizer().reset();
}

void BM_TranslateWithoutOrganizer(benchmark::State& state)
{
    GLanguageOrganizer().reset();
    const QString key = QStringLiteral("SampleKey1000Txt");
    for (auto _ : state)
        benchmark::DoNotOptimize(TranslateText(key));
}

}

BENCHMARK(BM_TranslateActiveLanguage);
BENCHMARK(BM_TranslateEnglishFallback);
BENCHMARK(BM_TranslateMissingKey);
BENCHMARK(BM_TranslateTextLowerFirstTable);
BENCHMARK(BM_TranslateWithoutOrganizer);
