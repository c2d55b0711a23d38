// Where a reader takes a text from, a chunk at a time: a file, or bytes already in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class QIODevice;

/// Gives the next bytes of a text: fills `into` with up to `size` bytes and returns how many it
/// gave, 0 at the end of the text, or -1 when it can't read.
using ByteSource = std::function<int64_t(char *into, size_t size)>;

/// A ByteSource over `bytes`, which must outlive it.
ByteSource MemoryByteSource(std::string_view bytes);

/// A ByteSource over what `device` (open for reading) gives from where it stands; the device
/// must outlive it.
ByteSource DeviceByteSource(QIODevice &device);

/// Shows a text a chunk at a time, for reading in place: `window(from, size)` is the text's bytes
/// from byte `from` on, `size` of them or fewer where the text ends first, or nothing when they
/// can't be read. A chunk is valid until the next call; `from` never goes back, nor past the end
/// of the chunk before.
using TextWindows = std::function<std::optional<std::string_view>(uint64_t from, size_t size)>;

/// TextWindows over `bytes` in memory, which must outlive them.
TextWindows MemoryWindows(std::string_view bytes);

/// TextWindows over what `source` gives, copied into a buffer of their own that holds a chunk.
TextWindows CopiedWindows(ByteSource source);
