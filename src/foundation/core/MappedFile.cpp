#include "MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

bool TMappedFile::Open(const QString& FileName)
{
    FFile.setFileName(FileName);
    if (!FFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = FFile.size();
    const uchar* data = size > 0 ? FFile.map(0, size, QFileDevice::MapPrivateOption) : nullptr;
    FMapped = data != nullptr;
    FBytes = data ? QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)) : FFile.readAll();
    return true;
}

void TMappedFile::Release(qsizetype From, qsizetype To) const
{
    if (!FMapped)
        return;
    const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    if (page <= 0)
        return;
    const qsizetype first = (std::max<qsizetype>(From, 0) + page - 1) / page * page;
    const qsizetype last = std::min(To, FBytes.size()) / page * page;
    if (first < last)
        madvise(const_cast<char*>(FBytes.constData()) + first, size_t(last - first), MADV_DONTNEED);
}
