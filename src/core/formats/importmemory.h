// The memory an import needs for a file, and the memory the system can still give.
#pragma once

#include <QString>

#include <optional>

/// How an import holds a file while it reads it.
enum class ImportHolding {
    /// Read whole and decoded (a semicolon file, or an HTML statement in another charset than
    /// UTF-8): the raw bytes, the decoded text (up to twice the bytes for Windows-1251) and the
    /// table's index are held at once, so a file needs three times its size.
    WholeFile,
    /// An HTML statement in UTF-8 (or ASCII) read a chunk at a time, never held whole: only the
    /// table it builds (about a third of the terminal's markup is kept, its cells with their
    /// index; half the file's size is counted) and the chunk buffer (a chunk and the rest of a
    /// row, at most 512 KiB).
    HtmlInChunks,
};

/// Bytes of memory the system can still give this process without swapping: MemAvailable of
/// /proc/meminfo on Linux, the free physical pages elsewhere when the system tells them; nothing
/// when it can't be found out (no check is made then).
std::optional<qint64> AvailableMemory();

/// Bytes of memory the import of a file of `fileSize` bytes holds at most, held as `holding`.
qint64 ImportMemoryNeed(qint64 fileSize, ImportHolding holding);

/// Why a file of `fileSize` bytes is too large to import with `availableBytes` of memory, held
/// as `holding`, or an empty text when it fits.
QString CheckImportMemory(qint64 fileSize, qint64 availableBytes,
                          ImportHolding holding = ImportHolding::WholeFile);
