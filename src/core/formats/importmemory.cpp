// The memory check made before a file is imported.
#include "formats/importmemory.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

#if defined(Q_OS_WIN)
#define NOMINMAX
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

// On Linux the MemAvailable line of /proc/meminfo comes first; when the file can't be opened or
// has no such line, control falls through to the system call below.
std::optional<qint64> AvailableMemory()
{
#if defined(Q_OS_LINUX)
    if (std::FILE *file = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        std::optional<qint64> available;
        while (std::fgets(line, sizeof line, file)) {
            long long kib = 0;
            // The pattern matches only a line that starts with "MemAvailable:"; its value is in
            // KiB, so 2048 kB gives 2 097 152 bytes.
            if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
                available = qint64(kib) * 1024;
                break;
            }
        }
        std::fclose(file);
        if (available)
            return available;
    }
#endif
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx needs the structure's size set before the call.
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        return qint64(status.ullAvailPhys);
#elif defined(_SC_AVPHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it can't tell, so either value not above zero means unknown.
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize;
#endif
    return std::nullopt;
}

qint64 ImportMemoryNeed(qint64 fileSize, ImportHolding holding)
{
    // An empty or negative size needs nothing, so it always fits.
    if (fileSize <= 0)
        return 0;
    switch (holding) {
    case ImportHolding::HtmlInChunks:
        // Half the file plus the chunk buffer, which is at most 512 KiB: a 10 MiB file needs 5.5
        // MiB, and a 100 KiB file needs 150 KiB.
        return fileSize / 2 + std::min<qint64>(fileSize, 512 * 1024);
    case ImportHolding::Mt5HtmlInChunks:
        return fileSize + fileSize / 4;
    case ImportHolding::Mt5Xlsx:
        return 12 * fileSize;
    case ImportHolding::WholeFile:
        break;
    }
    // WholeFile holds the raw bytes, decoded text and index at once: 3 MiB for 1 MiB.
    return 3 * fileSize;
}

QString CheckImportMemory(qint64 fileSize, qint64 availableBytes, ImportHolding holding)
{
    constexpr qint64 kMiB = 1024 * 1024;
    // An empty text means the file fits.
    if (ImportMemoryNeed(fileSize, holding) <= availableBytes || fileSize <= 0)
        return QString();
    QString need;
    switch (holding) {
    case ImportHolding::HtmlInChunks:
        need = QCoreApplication::translate(
            "ImportMemory", "для импорта выписки HTML нужно около половины размера файла");
        break;
    case ImportHolding::Mt5HtmlInChunks:
        need = QCoreApplication::translate(
            "ImportMemory", "для импорта отчёта HTML нужно на четверть больше размера файла");
        break;
    case ImportHolding::Mt5Xlsx:
        need = QCoreApplication::translate(
            "ImportMemory", "для импорта отчёта Excel нужно в 12 раз больше размера файла");
        break;
    case ImportHolding::WholeFile:
        need = QCoreApplication::translate("ImportMemory",
                                           "для импорта нужно втрое больше размера файла");
        break;
    }
    // The size is rounded up and free memory rounded down (negative shown as 0), so a 1-byte file
    // reads "1 МБ".
    return QCoreApplication::translate(
               "ImportMemory",
               "файл слишком велик для свободной памяти: его размер %1 МБ, а свободно "
               "%2 МБ (%3)")
        .arg((fileSize + kMiB - 1) / kMiB)
        .arg(std::max<qint64>(availableBytes, 0) / kMiB)
        .arg(need);
}
