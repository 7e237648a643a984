/*
 * Compresses a buffer in a single zlib call, and expands streams chunk by chunk while watching the
 * output size.
 */
#include "engine/io/gzip.h"

#include <fmt/format.h>
#include <zlib.h>

namespace dravik {

Bytes GzipCompress(ByteView data, int level) {
  z_stream z{};
  // 15 window bits, +16 for a gzip header.
  if (deflateInit2(&z, level < 0 ? 0 : level > 9 ? 9 : level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw EngineError("gzip: cannot start the compressor");
  }
  // deflateBound gives the worst case for this size and these settings, so one Z_FINISH call has
  // room to end the stream.
  Bytes out(deflateBound(&z, data.size()) + 32);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw EngineError("gzip: compression did not finish");
  return out;
}

Result<Bytes> GzipDecompress(ByteView data, size_t limit) {
  // 18 bytes is the least a member needs, a 10-byte header and an 8-byte trailer; 1F 8B is the
  // gzip mark.
  if (data.size() < 18 || data[0] != 0x1F || data[1] != 0x8B) return Failure{"gzip: not a gzip stream"};
  Bytes out;
  size_t offset = 0;
  // Each pass expands one member. They all append to out, so the limit holds for their sum.
  while (offset < data.size()) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return Failure{"gzip: cannot start the decompressor"};
    z.next_in = const_cast<Bytef*>(data.data() + offset);
    z.avail_in = static_cast<uInt>(data.size() - offset);
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) {
        // z.msg has to be copied before inflateEnd. Output space is fresh on each call, so
        // Z_BUF_ERROR means the input ran out.
        std::string why = rc == Z_BUF_ERROR ? "truncated stream" : z.msg ? z.msg : "corrupt stream";
        inflateEnd(&z);
        return Failure{"gzip: " + why};
      }
      size_t produced = sizeof chunk - z.avail_out;
      // Tested before the append, so out never grows past the limit.
      if (out.size() + produced > limit) {
        inflateEnd(&z);
        return Failure{fmt::format("gzip: output exceeds the limit of {} bytes", limit)};
      }
      out.insert(out.end(), chunk, chunk + produced);
    }
    offset += z.total_in;
    inflateEnd(&z);
    // total_in gave the end of this member; whatever follows must open another one.
    if (offset < data.size() && (data.size() - offset < 2 || data[offset] != 0x1F || data[offset + 1] != 0x8B)) {
      return Failure{"gzip: trailing bytes after the stream"};
    }
  }
  return out;
}

}  // namespace dravik
