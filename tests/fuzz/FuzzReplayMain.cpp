// Replays corpora: fuzz_replay <target> <folder or file>… feeds every file named (and
// every file below a folder named) to that target once. All targets are in this one
// program; "fuzz_replay --list" names them.

#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TFuzzTarget>& Targets()
{
    static std::map<std::string, TFuzzTarget> targets;
    return targets;
}

} // namespace

bool RegisterFuzzTarget(const char* Name, TFuzzTarget Target)
{
    return Targets().emplace(Name, Target).second;
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, target] : Targets())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <corpus folder or file>...\n");
        return 2;
    }
    const auto found = Targets().find(argv[1]);
    if (found == Targets().end()) {
        std::fprintf(stderr, "no fuzz target %s (fuzz_replay --list names them)\n", argv[1]);
        return 2;
    }
    QStringList files;
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << path;
        }
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no corpus files given\n");
        return 1;
    }
    for (const QString& name : files) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(name), static_cast<long long>(bytes.size()));
        found->second(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
    std::fprintf(stderr, "%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
