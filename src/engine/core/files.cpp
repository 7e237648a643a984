/*
 * Replaces files by way of a temporary neighbour, and reads whole files into memory. In a write,
 * the order of flush, close, rename and directory flush is what makes the replacement hold through
 * a crash.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace dravik::files {

bool WriteAtomic(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  std::error_code ec;
  // The error is not tested here: if the directory is missing, the open below fails and is logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  // Mode 0600 carries over to the target with the rename, so the file is for its owner alone.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Files", "cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    Log::Error("Files", "cannot write {}: {}", path.string(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // Flushing the directory makes the rename itself durable; a failure here does not change the
  // result.
  if (path.has_parent_path()) {
    int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

bool WriteAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteAtomic(path, std::as_bytes(std::span(text.data(), text.size())));
}

std::optional<std::string> Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file sets failbit on out, not badbit on in, so it gives an empty string and not
  // nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace dravik::files
