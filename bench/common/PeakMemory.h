#pragma once
// The peak memory of the whole process, as the benchmarks' PEAK lines print it.
#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace bench {

// The process's peak resident memory so far, in KiB (VmHWM). A system that
// does not tell ends the program: a peak line without it would mislead.
inline long peakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        std::fprintf(stderr, "%s: no VmHWM in /proc/self/status\n", program_invocation_short_name);
    } else {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, qPrintable(status.errorString()));
    }
    std::exit(1);
}

} // namespace bench
