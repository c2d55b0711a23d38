// Byte sources over memory and over a file or other device.
#include "formats/bytesource.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

ByteSource MemoryByteSource(std::string_view bytes)
{
    return [bytes, at = size_t(0)](char *into, size_t size) mutable -> int64_t {
        const size_t n = std::min(size, bytes.size() - at);
        if (n > 0)
            std::memcpy(into, bytes.data() + at, n);
        at += n;
        return int64_t(n);
    };
}

ByteSource DeviceByteSource(QIODevice &device)
{
    return
        [&device](char *into, size_t size) -> int64_t { return device.read(into, qint64(size)); };
}
