// Byte sources over memory and over a file or other device, and chunks of a text to read.
#include "formats/bytesource.h"

#include "statement/largearray.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>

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

TextWindows MemoryWindows(std::string_view bytes)
{
    return [bytes](uint64_t from, size_t size) -> std::optional<std::string_view> {
        return bytes.substr(size_t(std::min<uint64_t>(from, bytes.size())), size);
    };
}

TextWindows CopiedWindows(ByteSource source)
{
    struct Held {
        ByteSource source;
        LargeArray<char> bytes; // the text from byte `at` on
        uint64_t at = 0;
        bool ended = false; // the source has said the text ends
    };
    auto held = std::make_shared<Held>();
    held->source = std::move(source);
    return [held](uint64_t from, size_t size) -> std::optional<std::string_view> {
        LargeArray<char> &bytes = held->bytes;
        // Lets go of the bytes before `from`, and keeps those after it at the front.
        const size_t done = size_t(std::min<uint64_t>(from - held->at, bytes.size()));
        const size_t kept = bytes.size() - done;
        if (done > 0 && kept > 0)
            std::memmove(bytes.data(), bytes.data() + done, kept);
        bytes.resizeUninitialised(kept);
        held->at = from;
        while (bytes.size() < size && !held->ended) {
            const size_t before = bytes.size();
            bytes.resizeUninitialised(size);
            const int64_t got = held->source(bytes.data() + before, size - before);
            if (got < 0)
                return std::nullopt;
            bytes.resizeUninitialised(before + size_t(got));
            held->ended = got == 0;
        }
        return std::string_view(bytes.data(), std::min(bytes.size(), size));
    };
}
