/*
 * Checks a link against the permitted schemes and starts an external program with it, without
 * waiting for that program to end. Open first collects children that have exited, then checks the
 * link, spawns the program and keeps its process id for a later ReapFinished.
 */
#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace dravik {

std::string UrlScheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    char c = url[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // The first character must be a letter: "a1:x" gives "a1", while "1a:x" gives an empty scheme.
    if (!letter && !(i > 0 && other)) return {};
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

std::string UrlForLog(std::string_view url) {
  size_t cut = url.find_first_of("?#");
  std::string out(url.substr(0, cut));
  if (cut != std::string_view::npos) out += "?…";
  return out;
}

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

void DesktopUrlOpener::AllowScheme(std::string scheme) { schemes.push_back(std::move(scheme)); }

bool DesktopUrlOpener::IsAllowed(std::string_view url) const {
  // Read as unsigned: where char is signed, UTF-8 bytes would be negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string scheme = UrlScheme(url);
  if (scheme.empty()) return false;
  if (scheme == "http" || scheme == "https")
    return url.substr(scheme.size()).starts_with("://") && url.size() > scheme.size() + 3;
  if (scheme == "mailto") return url.size() > scheme.size() + 1;
  return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

bool DesktopUrlOpener::Open(std::string_view url) {
  ReapFinished();
  if (!IsAllowed(url)) {
    // Only the scheme is logged: a refused link may hold anything, line breaks included.
    Log::Warning("Platform", "refused to open a link with the scheme \"{}\"", UrlScheme(url));
    return false;
  }
  // Copied because argv needs a writable, null-terminated string, and a string_view promises
  // neither.
  std::string link(url);
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno.
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    Log::Warning("Platform", "can't start {} for {}: {}", program, UrlForLog(url), std::strerror(err));
    return false;
  }
  children.push_back(pid);
  Log::Info("Platform", "opened {}", UrlForLog(url));
  return true;
}

void DesktopUrlOpener::ReapFinished() {
  std::erase_if(children, [](int pid) {
    int status = 0;
    // WNOHANG gives 0 for a child still running, which stays listed. ECHILD means there is nothing
    // left to wait for, so the entry goes too.
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace dravik
