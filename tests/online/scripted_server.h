// A small HTTP server on loopback for the online tests: every request is recorded and answered by a
// function of the test, on the server's own threads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dravik::testing {

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct Recorded {
  std::string method;
  std::string target;  // the raw request target, query included
  std::string path;
  std::map<std::string, std::string, CaseLess> headers;
  std::string body;

  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct Reply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType = "application/json";

  void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
  void SetContent(std::string text, std::string type) {
    body = std::move(text);
    contentType = std::move(type);
  }
};

class ScriptedServer {
 public:
  using Route = std::function<void(const Recorded&, Reply&)>;
  explicit ScriptedServer(Route route);
  ~ScriptedServer();
  int Port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace dravik::testing
