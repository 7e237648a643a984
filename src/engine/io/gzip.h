// Gzip streams (RFC 1952) for chat messages and downloads. Decompression has a size limit, so a
// small hostile input cannot expand into all of memory.
#pragma once

#include <cstddef>

#include "engine/io/bytes.h"

namespace dravik {

constexpr size_t GZIP_DEFAULT_LIMIT = 64u << 20;  // bytes

// Level 0 (store) to 9 (smallest); the output always has a gzip header and trailer.
Bytes GzipCompress(ByteView data, int level = 6);
// Fails on a bad header, a bad checksum, a truncated stream, trailing bytes, or output over `limit`
// bytes. Concatenated members are joined, as gzip does.
Result<Bytes> GzipDecompress(ByteView data, size_t limit = GZIP_DEFAULT_LIMIT);

}  // namespace dravik
