// History file access by position: single time fields for the search, blocks of records for
// reading.
#include "quotes/historyreader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Reads history file records by position through an unbuffered file. open checks the header's
// version and derives the record size and record count from it. bar serves single records from a
// cached block read forward from the requested index. bars decodes a caller's range with one read
// and empties that cache. lowerBound binary-searches by reading only each probed record's time
// field. The block cache, version, count and record size are shared state that close resets.
constexpr qint64 kBlockRecords = 512;

qint64 decodeTime(const uchar *record, int version)
{
    // Version 400 stores a 4-byte signed time and 401 an 8-byte one; both are widened to qint64.
    return version == 400 ? qint64(qFromLittleEndian<qint32>(record))
                          : qFromLittleEndian<qint64>(record);
}

double doubleAt(const uchar *p)
{
    // The bits are assembled little-endian and then copied into the double, so no unaligned or
    // type-punned read of the buffer takes place.
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

HistoryBar decode(const uchar *record, int version)
{
    HistoryBar bar;
    // The two layouts differ in offsets and order: 400 keeps low before high, 401 high before low.
    // Volume and the later fields are never decoded.
    if (version == 400) {
        bar.time = decodeTime(record, version);
        bar.open = doubleAt(record + 4);
        bar.low = doubleAt(record + 12);
        bar.high = doubleAt(record + 20);
        bar.close = doubleAt(record + 28);
    } else {
        bar.time = decodeTime(record, version);
        bar.open = doubleAt(record + 8);
        bar.high = doubleAt(record + 16);
        bar.low = doubleAt(record + 24);
        bar.close = doubleAt(record + 32);
    }
    return bar;
}

} // namespace

bool HistoryReader::open(const QString &path)
{
    close();
    m_error.clear();
    m_file.setFileName(path);
    // Opening a pipe would wait for a writer: only regular files are read.
    if (!QFileInfo(path).isFile() || !m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = QCoreApplication::translate("HistoryReader", "Не могу открыть файл");
        return false;
    }
    const qint64 size = m_file.size();
    // A file shorter than the header stays open with no version, zero records and no error.
    if (size < kHeaderSize)
        return true;
    uchar head[4];
    if (m_file.read(reinterpret_cast<char *>(head), 4) != 4) {
        m_error = QCoreApplication::translate("HistoryReader", "Не могу открыть файл");
        close();
        return false;
    }
    const qint32 version = qFromLittleEndian<qint32>(head);
    if (version != 400 && version != 401) {
        m_error = QCoreApplication::translate("HistoryReader",
                                              "Не могу открыть файл: неизвестная версия %1")
                      .arg(version);
        close();
        return false;
    }
    m_version = version;
    m_recordSize = version == 400 ? 44 : 60;
    // Integer division drops a torn last record: a version 401 file of 148 + 130 bytes has 2
    // records.
    m_count = (size - kHeaderSize) / m_recordSize;
    return true;
}

void HistoryReader::close()
{
    m_blockFirst = 0;
    m_blockCount = 0;
    if (m_file.isOpen())
        m_file.close();
    m_version.reset();
    m_count = 0;
    m_recordSize = 0;
}

bool HistoryReader::readAt(qint64 offset, uchar *into, qint64 size) const
{
    return m_file.seek(offset) && m_file.read(reinterpret_cast<char *>(into), size) == size;
}

HistoryBar HistoryReader::bar(qint64 index) const
{
    if (index < m_blockFirst || index >= m_blockFirst + m_blockCount) {
        // The block starts at index and runs forward, so ascending reads hit the cache for up to
        // 511 more records; near the end it shrinks to the records left.
        const qint64 count = std::min(kBlockRecords, m_count - index);
        m_block.resize(size_t(count * m_recordSize));
        m_blockFirst = index;
        m_blockCount = 0;
        // After a short read m_blockCount stays 0, so the check below returns the time −1 marker,
        // and the next call tries the file again.
        if (count > 0 &&
            readAt(kHeaderSize + index * m_recordSize, m_block.data(), count * m_recordSize))
            m_blockCount = count;
    }
    if (index < m_blockFirst || index >= m_blockFirst + m_blockCount) {
        HistoryBar unreadable; // a time that every caller skips
        unreadable.time = -1;
        return unreadable;
    }
    return decode(m_block.data() + (index - m_blockFirst) * m_recordSize, *m_version);
}

qint64 HistoryReader::bars(qint64 first, qint64 count, HistoryBar *out) const
{
    // Clipped to the records left. A first at or past the end gives a count of 0 or less, and
    // nothing is read.
    count = std::min(count, m_count - first);
    if (first < 0 || count <= 0)
        return 0;
    // The block buffer is reused; bar() finds it empty afterwards and reads its own.
    m_blockFirst = 0;
    m_blockCount = 0;
    m_block.resize(size_t(count * m_recordSize));
    if (!readAt(kHeaderSize + first * m_recordSize, m_block.data(), count * m_recordSize))
        return 0;
    for (qint64 i = 0; i < count; ++i)
        out[i] = decode(m_block.data() + i * m_recordSize, *m_version);
    return count;
}

qint64 HistoryReader::timeAt(qint64 index) const
{
    uchar time[8];
    const qint64 size = *m_version == 400 ? 4 : 8;
    // An unreadable field reads as −1, which is below any searched time of 0 or more, so the
    // search moves to the right of it.
    if (!readAt(kHeaderSize + index * m_recordSize, time, size))
        return -1;
    return decodeTime(time, *m_version);
}

qint64 HistoryReader::lowerBound(qint64 time) const
{
    qint64 first = 0;
    qint64 count = m_count;
    while (count > 0) {
        const qint64 half = count / 2;
        // Lower-bound halving probes about log2(count) + 1 time fields, each one positioned read.
        // Out-of-order times still end with first in 0 … m_count.
        if (timeAt(first + half) < time) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}
