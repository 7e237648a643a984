/*
 * Accepts TCP connections on loopback and handles one HTTP request on each: it is parsed into a
 * Recorded, given to the route, and the Reply is written back before the socket closes. The
 * constructor binds and listens before it starts the accept thread, which in turn starts a thread
 * for each connection. The route can therefore run on several threads at once and has to guard
 * what it shares with the test. The destructor ends the accept thread first and then joins the
 * connection threads, so it waits for exchanges still under way.
 */
#include "online/scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

namespace dravik::testing {

// Orders header names without regard to case, so "content-type" finds an entry stored as
// "Content-Type".
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace {

// Reads one request; false when the peer sent none.
bool ReadRequest(int fd, Recorded& r) {
  std::string data;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  // One recv may bring part of the head or run on into the body, and the blank line can be split
  // between two reads, so all the data so far is searched each time.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
  }
  std::istringstream head(data.substr(0, headerEnd));
  std::string line;
  std::getline(head, line);
  std::istringstream requestLine(line);
  requestLine >> r.method >> r.target;
  r.path = r.target.substr(0, r.target.find('?'));
  size_t length = 0;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    if (::strcasecmp(name.c_str(), "Content-Length") == 0) length = std::stoul(value);
    r.headers.emplace(name, value);
  }
  // The 4 skips the blank line's "\r\n\r\n"; body bytes that came along with the head are kept and
  // count towards the length.
  r.body = data.substr(headerEnd + 4);
  while (r.body.size() < length) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // A peer that closes before its announced length is treated as having sent nothing: no route
    // call and no reply.
    if (n <= 0) return false;
    r.body.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

void WriteReply(int fd, const Reply& reply) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
  for (auto& [name, value] : reply.headers) out.append(name).append(": ").append(value).append("\r\n");
  if (!reply.body.empty()) out += "Content-Type: " + reply.contentType + "\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
  size_t sent = 0;
  while (sent < out.size()) {
    // With MSG_NOSIGNAL a client that has hung up gives an error here, where SIGPIPE would end the
    // whole test process.
    ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

struct ScriptedServer::Impl {
  Route route;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping = false;
  std::thread acceptor;
  std::mutex mutex;
  std::vector<std::thread> connections;
};

ScriptedServer::ScriptedServer(Route route) : impl(std::make_unique<Impl>()) {
  impl->route = std::move(route);
  impl->listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back for Port().
  address.sin_port = 0;
  socklen_t size = sizeof address;
  // Without a port every request of the test would go astray: say so here instead.
  if (::bind(impl->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(impl->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      ::listen(impl->listener, 64) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(impl->listener);
    throw std::system_error(error, std::generic_category(), "scripted server: no loopback port");
  }
  impl->port = ntohs(address.sin_port);
  // The raw pointer stays valid because the destructor joins this thread and the connection
  // threads before impl is freed.
  impl->acceptor = std::thread([impl = impl.get()] {
    while (!impl->stopping) {
      int fd = ::accept(impl->listener, nullptr, nullptr);
      if (fd < 0) break;
      std::lock_guard lock(impl->mutex);
      // Each exchange on its own thread, so a slow answer holds up no other.
      impl->connections.emplace_back([impl, fd] {
        Recorded r;
        if (ReadRequest(fd, r)) {
          Reply reply;
          impl->route(r, reply);
          WriteReply(fd, reply);
        }
        ::close(fd);
      });
    }
  });
}

ScriptedServer::~ScriptedServer() {
  impl->stopping = true;
  ::shutdown(impl->listener, SHUT_RDWR);
  ::close(impl->listener);
  // Joined before the loop below: once the acceptor has ended nothing can add to connections, so
  // they are walked without the mutex.
  impl->acceptor.join();
  for (auto& t : impl->connections) t.join();
}

int ScriptedServer::Port() const { return impl->port; }

}  // namespace dravik::testing
