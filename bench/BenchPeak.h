#pragma once
// The peak resident size of the benchmarks that start themselves again as a child program.
// getrusage's maxrss carries the parent's resident size over the fork into the child; the
// high-water mark of the child's own address space (VmHWM, made new at exec) does not.
#include <QByteArray>
#include <QFile>

namespace bench {

// This process's own peak resident size in kB; 0 when it cannot be read.
inline long OwnPeakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).simplified().split(' ').value(0).toLong();
    return 0;
}

// Starts the high-water mark again from the present resident size.
inline void ResetResidentHighWater()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace bench
