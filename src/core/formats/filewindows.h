// A file read in place, a chunk at a time, where the system maps files into memory.
#pragma once

#include "formats/bytesource.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class QFile;

/// Shows a file a chunk at a time for a reader to read in place: each chunk is the file's own
/// pages mapped into memory, so no byte is copied, and only one chunk is mapped at a time. Where
/// files can't be mapped, the chunks are read into a buffer instead (CopiedWindows).
///
/// Another program may cut the file short while a chunk of it is read. The bytes it no longer
/// has then read as zero bytes rather than stopping the program, and cutShort() says so: what
/// was read is then not the file, and must be let go.
class FileWindows {
public:
    /// `file` is open for reading at its start, and outlives this.
    explicit FileWindows(QFile &file);
    ~FileWindows();
    FileWindows(const FileWindows &) = delete;
    FileWindows &operator=(const FileWindows &) = delete;

    /// The chunk of `size` bytes from byte `from` on, as TextWindows say.
    std::optional<std::string_view> window(uint64_t from, size_t size);
    /// The chunks as TextWindows, for a reader; valid while this is.
    TextWindows windows();

    /// True when the file was cut short while it was read.
    bool cutShort() const;
    /// Why a chunk could not be had, when window() gave nothing.
    QString errorString() const { return m_error; }

private:
    void unmap();
    void readByCopies();

    QFile &m_file;
    uint64_t m_size = 0;      // the file's size when it was opened
    int m_guard = -1;         // the guarded place this file's chunk holds; -1: read by copies
    TextWindows m_copied;     // where the file is read by copies
    char *m_mapped = nullptr; // the chunk's pages
    size_t m_mappedBytes = 0;
    bool m_mappedOnce = false;
    QString m_error;
};
