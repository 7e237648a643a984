// A host of reliable and unreliable datagram connections (over ENet): a service that listens, or a
// client that connects out. Polling never blocks longer than asked; peers are plain ids.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/bytes.h"

namespace dravik::net {

using PeerId = uint32_t;

struct UdpEvent {
  enum class Kind : uint8_t { Connected, Disconnected, Received };
  Kind kind = Kind::Received;
  PeerId peer = 0;
  // Disconnected: the code the other side gave (0 for a timeout or a refused connection).
  uint32_t data = 0;
  uint8_t channel = 0;
  Bytes bytes;
};

class UdpHost {
 public:
  // A listening host on that address (port 0: any free one); none with the reason in *error.
  static std::unique_ptr<UdpHost> Listen(const std::string& address, uint16_t port, size_t maxPeers,
                                         uint8_t channels, std::string* error);
  // A host for one outgoing connection.
  static std::unique_ptr<UdpHost> Client(uint8_t channels, std::string* error);
  ~UdpHost();
  UdpHost(const UdpHost&) = delete;
  UdpHost& operator=(const UdpHost&) = delete;

  // Starts connecting; the outcome arrives as Connected or Disconnected. None when the address is unusable.
  std::optional<PeerId> Connect(const std::string& address, uint16_t port, std::string* error);
  // Sends what is queued and returns what arrived, waiting up to timeoutMs for the first event.
  std::vector<UdpEvent> Poll(uint32_t timeoutMs = 0);
  // Queues a message; reliable ones arrive whole and in order, the others sequenced or not at all.
  bool Send(PeerId peer, uint8_t channel, ByteView bytes, bool reliable);
  // Sends what is queued, then tells the peer goodbye with `data`.
  void Disconnect(PeerId peer, uint32_t data);
  // Forgets the peer at once, with a single notice to it.
  void DisconnectNow(PeerId peer, uint32_t data);
  void Flush();
  // How long an unanswered reliable message may wait before the peer counts as gone.
  void SetTimeout(PeerId peer, uint32_t minimumMs, uint32_t maximumMs);

  uint16_t Port() const;
  uint32_t RoundTripMs(PeerId peer) const;
  bool Has(PeerId peer) const { return peers.contains(peer); }

 private:
  struct Native;
  explicit UdpHost(std::unique_ptr<Native> native);
  std::unique_ptr<Native> native;
  std::map<PeerId, void*> peers;
  PeerId nextPeer = 1;
};

}  // namespace dravik::net
