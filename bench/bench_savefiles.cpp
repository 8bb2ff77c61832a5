// The largest many-small-files save: one XML file per feed of the sample feed catalogue
// (server/data/feeds/feeds.xml, 219 feeds), each written through the one save routine
// (synced to disk before it replaces the old file). One iteration is the whole action.
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/core/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString SampleCatalogue()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../server/data/feeds/feeds.xml"));
}

void BM_WriteFeedFilesOfTheSampleCatalogue(benchmark::State& state)
{
    const auto feeds = ReadFeedCollectionFile(SampleCatalogue());
    QList<const TFeed*> list;
    for (const auto& feed : feeds)
        list << feed.get();
    QTemporaryDir dir;
    int written = 0;
    for (auto _ : state)
        written = WriteFeedFiles(dir.path() + u'/', list);
    state.SetLabel(QStringLiteral("%1 feed files per iteration").arg(written).toStdString());
}
BENCHMARK(BM_WriteFeedFilesOfTheSampleCatalogue)->Unit(benchmark::kMillisecond);

void BM_SaveOneSmallFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("UserSettings.xml"));
    const QByteArray bytes(2000, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFileAtomically(name, bytes));
}
BENCHMARK(BM_SaveOneSmallFile)->Unit(benchmark::kMillisecond);

}  // namespace
