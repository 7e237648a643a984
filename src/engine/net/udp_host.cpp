/*
 * Wraps an ENet host, either listening or client, and names its peers by number instead of by
 * pointer. Each id is kept twice, in the peers map for calls coming in and in the ENet peer's user
 * pointer for events coming out, and the two must be set and cleared together. Poll does the
 * receiving, turns ENet's events into UdpEvents and retires the ids of closed connections. The
 * library itself is started by the first host and stopped with the last, through a count shared by
 * the process.
 */
#include "engine/net/udp_host.h"

#include <enet/enet.h>

#include <mutex>

namespace dravik::net {
namespace {

std::mutex initMutex;
int initCount = 0;

bool InitEnet() {
  std::lock_guard lock(initMutex);
  // A failed start leaves the count at 0, so the next host tries again. Each success must be
  // matched by one DeinitEnet.
  if (initCount == 0 && enet_initialize() != 0) return false;
  ++initCount;
  return true;
}

void DeinitEnet() {
  std::lock_guard lock(initMutex);
  if (--initCount == 0) enet_deinitialize();
}

bool Resolve(const std::string& address, uint16_t port, ENetAddress& out) {
  out.port = port;
  if (address.empty()) {
    out.host = ENET_HOST_ANY;
    return true;
  }
  // A literal IP address is tried first, so only names go on to a lookup, which can block.
  return enet_address_set_host_ip(&out, address.c_str()) == 0 || enet_address_set_host(&out, address.c_str()) == 0;
}

// Bounds one Poll, which could otherwise go on for as long as datagrams keep arriving; the rest
// waits for the next call.
constexpr size_t MAX_EVENTS_PER_POLL = 4096;

}  // namespace

// Owns one successful InitEnet as well as the host, so it may be created only after that call. The
// host has to go before the library is stopped.
struct UdpHost::Native {
  ENetHost* host = nullptr;
  ~Native() {
    if (host) enet_host_destroy(host);
    DeinitEnet();
  }
};

UdpHost::UdpHost(std::unique_ptr<Native> n) : native(std::move(n)) {}
UdpHost::~UdpHost() = default;

std::unique_ptr<UdpHost> UdpHost::Listen(const std::string& address, uint16_t port, size_t maxPeers,
                                         uint8_t channels, std::string* error) {
  if (!InitEnet()) {
    if (error) *error = "the network library did not start";
    return nullptr;
  }
  // From here on, Native's destructor gives back the library count on every early return.
  auto n = std::make_unique<Native>();
  ENetAddress at{};
  if (!Resolve(address, port, at)) {
    if (error) *error = "cannot resolve " + address;
    return nullptr;
  }
  n->host = enet_host_create(&at, maxPeers, channels, 0, 0);
  if (!n->host) {
    if (error) *error = "cannot listen on " + address + ":" + std::to_string(port);
    return nullptr;
  }
  return std::unique_ptr<UdpHost>(new UdpHost(std::move(n)));
}

std::unique_ptr<UdpHost> UdpHost::Client(uint8_t channels, std::string* error) {
  if (!InitEnet()) {
    if (error) *error = "the network library did not start";
    return nullptr;
  }
  auto n = std::make_unique<Native>();
  // No address means the host accepts no incoming connections, and the single slot allows one
  // connection at a time.
  n->host = enet_host_create(nullptr, 1, channels, 0, 0);
  if (!n->host) {
    if (error) *error = "cannot open a datagram socket";
    return nullptr;
  }
  return std::unique_ptr<UdpHost>(new UdpHost(std::move(n)));
}

std::optional<PeerId> UdpHost::Connect(const std::string& address, uint16_t port, std::string* error) {
  ENetAddress at{};
  // An empty address is refused here because Resolve would turn it into "any interface", which
  // suits listening but is no destination.
  if (address.empty() || port == 0 || !Resolve(address, port, at)) {
    if (error) *error = "cannot resolve " + address;
    return std::nullopt;
  }
  // Only starts the handshake; the outcome arrives from a later Poll as Connected or Disconnected.
  ENetPeer* peer = enet_host_connect(native->host, &at, native->host->channelLimit, 0);
  if (!peer) {
    if (error) *error = "no free connection slot";
    return std::nullopt;
  }
  PeerId id = nextPeer++;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));  // NOLINT(performance-no-int-to-ptr): the peer's user pointer carries its id
  peers[id] = peer;
  return id;
}

std::vector<UdpEvent> UdpHost::Poll(uint32_t timeoutMs) {
  std::vector<UdpEvent> events;
  ENetEvent e;
  uint32_t wait = timeoutMs;
  // Only the first call may wait. Once an event has come, the rest are drained with a wait of 0;
  // no event or an error ends the loop.
  while (events.size() < MAX_EVENTS_PER_POLL && enet_host_service(native->host, &e, wait) > 0) {
    wait = 0;
    UdpEvent out;
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      // A peer from Connect already carries its id; only an incoming one gets it here. Null data
      // means "no id", so 0 must not be given out.
      if (!e.peer->data) {
        PeerId id = nextPeer++;
        e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));  // NOLINT(performance-no-int-to-ptr): the peer's user pointer carries its id
        peers[id] = e.peer;
      }
      out.kind = UdpEvent::Kind::Connected;
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      out.kind = UdpEvent::Kind::Disconnected;
      out.data = e.data;
    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      out.kind = UdpEvent::Kind::Received;
      out.channel = e.channelID;
      // The bytes are copied because the packet belongs to this code once received and is
      // destroyed next.
      out.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
      enet_packet_destroy(e.packet);
    } else {
      continue;
    }
    out.peer = static_cast<PeerId>(reinterpret_cast<uintptr_t>(e.peer->data));
    if (out.kind == UdpEvent::Kind::Disconnected) {
      peers.erase(out.peer);
      // ENet reuses its peer slots. A leftover id would make the next incoming connection skip the
      // numbering above and pass for the old peer.
      e.peer->data = nullptr;
    }
    if (out.peer != 0) events.push_back(std::move(out));
  }
  return events;
}

// True means queued, not delivered. ENet owns the packet once enet_peer_send succeeds; after a
// failure it is still ours to destroy.
bool UdpHost::Send(PeerId peer, uint8_t channel, ByteView bytes, bool reliable) {
  auto it = peers.find(peer);
  if (it == peers.end()) return false;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  if (enet_peer_send(static_cast<ENetPeer*>(it->second), channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void UdpHost::Disconnect(PeerId peer, uint32_t data) {
  // Packets already queued go out first, and the id stays in the map until Poll reports
  // Disconnected.
  if (auto it = peers.find(peer); it != peers.end()) enet_peer_disconnect_later(static_cast<ENetPeer*>(it->second), data);
}

void UdpHost::DisconnectNow(PeerId peer, uint32_t data) {
  auto it = peers.find(peer);
  if (it == peers.end()) return;
  auto* p = static_cast<ENetPeer*>(it->second);
  // ENet raises no local event for this kind of disconnect, so the clean-up Poll would do happens
  // here.
  p->data = nullptr;
  enet_peer_disconnect_now(p, data);
  peers.erase(it);
}

void UdpHost::Flush() { enet_host_flush(native->host); }

void UdpHost::SetTimeout(PeerId peer, uint32_t minimumMs, uint32_t maximumMs) {
  if (auto it = peers.find(peer); it != peers.end())
    enet_peer_timeout(static_cast<ENetPeer*>(it->second), 0, minimumMs, maximumMs);
}

uint16_t UdpHost::Port() const { return native->host->address.port; }

// An id that is not in the map reads as 0.
uint32_t UdpHost::RoundTripMs(PeerId peer) const {
  auto it = peers.find(peer);
  return it == peers.end() ? 0 : static_cast<ENetPeer*>(it->second)->roundTripTime;
}

}  // namespace dravik::net
