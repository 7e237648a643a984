// A bare client of the room service for its tests: it speaks the wire format over a real datagram
// connection and keeps every message the service sent, in arrival order.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/room_wire.h"
#include "engine/net/udp_host.h"
#include "server/rooms/room_relay.h"

namespace dravik::server::rooms::testing {

namespace wire = dravik::rooms::wire;

struct WireClient {
  std::unique_ptr<net::UdpHost> host;
  net::PeerId peer = 0;
  bool connected = false;
  bool closed = false;
  std::vector<wire::ServiceMessage> received;

  explicit WireClient(uint16_t port) {
    host = net::UdpHost::Client(wire::CHANNEL_COUNT, nullptr);
    peer = *host->Connect("127.0.0.1", port, nullptr);
  }

  void Pump() {
    for (auto& e : host->Poll(0)) {
      if (e.kind == net::UdpEvent::Kind::Connected) connected = true;
      else if (e.kind == net::UdpEvent::Kind::Disconnected) closed = true;
      else if (auto m = wire::ReadServiceMessage(e.bytes)) received.push_back(std::move(*m));
      else ADD_FAILURE() << "the service sent a message its clients cannot read";
    }
  }

  void Send(const wire::ClientMessage& m) {
    bool stream = std::holds_alternative<wire::SendStream>(m);
    host->Send(peer, stream ? wire::STREAM_CHANNEL : wire::RELIABLE_CHANNEL, wire::Encode(m), !stream);
    host->Flush();
  }
  void SendRaw(const Bytes& bytes) {
    host->Send(peer, wire::RELIABLE_CHANNEL, bytes, true);
    host->Flush();
  }

  template <class T>
  std::vector<T> All() const {
    std::vector<T> out;
    for (auto& m : received)
      if (auto* x = std::get_if<T>(&m)) out.push_back(*x);
    return out;
  }
  template <class T>
  size_t Count() const {
    return All<T>().size();
  }
  // The index in `received` of the first message of that type, or -1.
  template <class T>
  int IndexOf(const std::function<bool(const T&)>& pass = [](const T&) { return true; }) const {
    for (size_t i = 0; i < received.size(); ++i)
      if (auto* x = std::get_if<T>(&received[i]); x && pass(*x)) return static_cast<int>(i);
    return -1;
  }
};

// Pumps the service and the clients until `done` holds; false after `seconds`.
inline bool RunUntil(RoomRelay& relay, const std::vector<WireClient*>& clients, const std::function<bool()>& done,
                     double seconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    relay.Pump(1);
    for (auto* c : clients) c->Pump();
    if (done()) return true;
  }
  return false;
}

}  // namespace dravik::server::rooms::testing
