// Where a reader takes a text from, a chunk at a time: a file, or bytes already in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
