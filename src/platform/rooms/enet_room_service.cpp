/*
 * Runs one connection through its phases: Connect() starts it, the transport's connect event sends
 * Hello, and Welcome makes it usable. Service() polls the host and passes each message through
 * Handle() to Handler, which updates the state first and then calls the listener. Requests about
 * the room only send a message; the room's own tables change when the service's notice arrives.
 * Close() drops everything tied to the connection, and the epoch tells a running Service() that
 * this happened inside a callback.
 */
#include "platform/rooms/enet_room_service.h"

#include <algorithm>
#include <cmath>

#include "engine/net/room_wire.h"

namespace dravik::rooms {
namespace {

using namespace wire;

// At one ping a second, these cover roughly the last eight seconds.
constexpr size_t CLOCK_SAMPLES = 8;
// 2^32, the period of a 32-bit millisecond counter.
constexpr double WRAP_MS = 4294967296.0;
constexpr uint32_t BYE_REFUSED = 1;

// An empty value removes its key: {a: 1, b: 2} changed by {a: empty, c: 3} becomes {b: 2, c: 3}.
void Apply(RoomProperties& table, const RoomProperties& changes) {
  for (auto& [key, value] : changes) {
    if (std::holds_alternative<std::monostate>(value)) table.erase(key);
    else table[key] = value;
  }
}

RoomPlayer ToPlayer(const WirePlayer& p) { return {p.actorNumber, p.nickName, p.properties}; }

WireOptions ToWire(const RoomOptions& o) {
  return {o.maxPlayers, o.cleanupCacheOnLeave, o.customProperties, o.lobbyProperties};
}

}  // namespace

EnetRoomService::EnetRoomService(const RealClock& clock) : clock(clock) {}
EnetRoomService::~EnetRoomService() { Close(); }

std::unique_ptr<RoomService> CreateRoomService(const RealClock& clock) {
  return std::make_unique<EnetRoomService>(clock);
}

bool EnetRoomService::Connect(const RoomConnectSettings& s) {
  if (phase != Phase::Idle || s.host.empty() || s.port == 0) return false;
  host = net::UdpHost::Client(CHANNEL_COUNT, nullptr);
  if (!host) return false;
  auto peer = host->Connect(s.host, s.port, nullptr);
  if (!peer) {
    host.reset();
    return false;
  }
  // Reached only with a host and a peer, so a failed attempt leaves the phase Idle and can be
  // repeated.
  host->SetTimeout(*peer, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
  settings = s;
  server = *peer;
  phase = Phase::Connecting;
  refusal.reset();
  ++epoch;
  return true;
}

void EnetRoomService::Disconnect() {
  if (host && host->Has(server)) host->DisconnectNow(server, 0);
  Close();
}

// The settings, nickname, listener and local player's properties survive, so the next connection
// can use them.
void EnetRoomService::Close() {
  ++epoch;
  host.reset();
  server = 0;
  phase = Phase::Idle;
  joining = false;
  room.reset();
  localActor = 0;
  viewOwners.clear();
  clockOffsetMs.reset();
  clockSamples.clear();
}

// Closes before reporting, so the listener finds the phase Idle and may call Connect() from the
// callback.
void EnetRoomService::Lost(DisconnectCause cause) {
  Close();
  if (listener) listener->OnDisconnected(cause);
}

void EnetRoomService::Service() {
  if (!host) return;
  uint64_t current = epoch;
  for (auto& e : host->Poll(0)) {
    if (e.peer != server) continue;
    if (e.kind == net::UdpEvent::Kind::Connected) {
      phase = Phase::Greeting;
      SendReliable(Encode(ClientMessage{Hello{PROTOCOL_VERSION, settings.appVersion, settings.region,
                                              settings.accessToken}}));
    } else if (e.kind == net::UdpEvent::Kind::Disconnected) {
      // A stored refusal wins. Otherwise, before Welcome the cause is NotAdmitted or
      // ConnectFailed, depending on the event's data; after it, data 0 means Timeout and another
      // value ServerGone.
      DisconnectCause cause = refusal                   ? *refusal
                              : phase != Phase::Connected ? (e.data == BYE_REFUSED ? DisconnectCause::NotAdmitted
                                                                                   : DisconnectCause::ConnectFailed)
                              : e.data == 0             ? DisconnectCause::Timeout
                                                        : DisconnectCause::ServerGone;
      return Lost(cause);
    } else {
      Handle(e.bytes);
    }
    // Without this check, the old connection's remaining events would be applied to the new state.
    if (epoch != current) return;  // the listener disconnected, or connected anew
  }
  if (phase == Phase::Connected && clock.Now() >= nextPing) SendPing();
  if (host) host->Flush();
}

void EnetRoomService::SendPing() {
  nextPing = clock.Now() + PING_INTERVAL;
  // The remainder keeps the value in range for the 32-bit cast; Pong allows for the wrap.
  SendReliable(Encode(ClientMessage{Ping{static_cast<uint32_t>(std::fmod(LocalMs(), WRAP_MS))}}));
}

// Gives 0 until Welcome sets an offset. A negative sum wraps upwards: local 1500 ms with offset
// -2000 gives -500, then 4294966796 ms, or 4294966.796 seconds.
double EnetRoomService::ServerTime() const {
  if (!clockOffsetMs) return 0;
  double ms = std::fmod(LocalMs() + *clockOffsetMs, WRAP_MS);
  if (ms < 0) ms += WRAP_MS;
  return std::floor(ms) / 1000.0;
}

bool EnetRoomService::SendReliable(const std::vector<uint8_t>& bytes) {
  if (!host || bytes.size() > MAX_MESSAGE_BYTES) return false;
  return host->Send(server, RELIABLE_CHANNEL, bytes, true);
}

// Applies one message of the service and tells the listener.
struct EnetRoomService::Handler {
  EnetRoomService& s;

  // The pointer leads into the room's player map, so it dies with the entry or the room. Handlers
  // copy the player before calling the listener for that reason.
  RoomPlayer* Find(int32_t actor) {
    if (!s.room) return nullptr;
    auto it = s.room->players.find(actor);
    return it == s.room->players.end() ? nullptr : &it->second;
  }

  void operator()(const Welcome& m) {
    if (s.phase != Phase::Greeting) return;
    s.phase = Phase::Connected;
    // A first estimate from the transport's round trip: service 10000, round trip 40 and local
    // 2000 give 8020. It isn't kept as a sample, so the first accepted Pong replaces it.
    s.clockOffsetMs = m.serverMs + s.host->RoundTripMs(s.server) / 2.0 - s.LocalMs();
    s.SendPing();
    if (s.listener) s.listener->OnConnectedToMaster();
  }
  void operator()(const Refused& m) {
    // Only remembered here; Service() reports it when the disconnect event comes. A number beyond
    // the enum counts as NotAdmitted.
    s.refusal = m.cause <= static_cast<uint8_t>(DisconnectCause::ServerGone) ? static_cast<DisconnectCause>(m.cause)
                                                                             : DisconnectCause::NotAdmitted;
  }
  void operator()(const Pong& m) {
    double now = s.LocalMs();
    // Adding the period handles a wrap between ping and answer: sent at 4294967290 and answered at
    // 10 gives 16 ms.
    double rtt = std::fmod(std::fmod(now, WRAP_MS) - m.clientMs + WRAP_MS, WRAP_MS);
    if (rtt > 60000) return;  // an answer to something else
    s.roundTrip = rtt / 1000.0;
    s.clockSamples.emplace_back(rtt, m.serverMs + rtt / 2 - now);
    if (s.clockSamples.size() > CLOCK_SAMPLES) s.clockSamples.pop_front();
    // The sample with the shortest round trip says the most about the clock.
    s.clockOffsetMs = std::min_element(s.clockSamples.begin(), s.clockSamples.end())->second;
  }
  void operator()(const Joined& m) {
    s.joining = false;
    RoomInfo info{m.name, m.maxPlayers, m.open, m.masterActor, {}, m.properties};
    for (auto& p : m.players) info.players[p.actorNumber] = ToPlayer(p);
    s.room = std::move(info);
    s.localActor = m.localActor;
    s.nextView = 1;
    s.viewOwners.clear();
    // The local nickname wins over the one received, while the received properties replace the
    // local copy that the next join will send.
    if (auto* me = Find(m.localActor)) {
      me->nickName = s.nickName;
      s.localProperties = me->properties;
    }
    if (s.listener) s.listener->OnJoinedRoom();
  }
  void operator()(const JoinFailed& m) {
    // Cleared before the callback, so the listener can start another join from it.
    s.joining = false;
    if (!s.listener) return;
    if (m.kind == JoinKind::Create) s.listener->OnCreateRoomFailed(m.code, m.message);
    else if (m.kind == JoinKind::Random) s.listener->OnJoinRandomFailed(m.code, m.message);
    else s.listener->OnJoinRoomFailed(m.code, m.message);
  }
  void operator()(const Left&) {
    if (!s.room) return;
    s.room.reset();
    s.localActor = 0;
    s.viewOwners.clear();
    if (s.listener) s.listener->OnLeftRoom();
  }
  void operator()(const PlayerEntered& m) {
    // The local player's entry stays as Joined left it.
    if (!s.room || m.player.actorNumber == s.localActor) return;
    RoomPlayer& p = s.room->players[m.player.actorNumber] = ToPlayer(m.player);
    if (s.listener) s.listener->OnPlayerEnteredRoom(RoomPlayer(p));
  }
  void operator()(const PlayerLeft& m) {
    RoomPlayer* p = Find(m.actorNumber);
    if (!p || !s.room) return;
    RoomPlayer gone = *p;
    s.room->players.erase(m.actorNumber);
    if (s.listener) s.listener->OnPlayerLeftRoom(gone);
  }
  void operator()(const PlayerPropertiesChanged& m) {
    RoomPlayer* p = Find(m.target);
    if (!p) return;
    Apply(p->properties, m.changes);
    RoomPlayer copy = *p;  // the listener may change the room while it looks
    if (s.listener) s.listener->OnPlayerPropertiesUpdate(copy, m.changes, m.sender);
  }
  void operator()(const RoomPropertiesChanged& m) {
    if (!s.room) return;
    Apply(s.room->properties, m.changes);
    if (s.listener) s.listener->OnRoomPropertiesUpdate(m.changes, m.sender);
  }
  void operator()(const RoomOpenChanged& m) {
    if (s.room) s.room->open = m.open;
  }
  void operator()(const MasterSwitched& m) {
    RoomPlayer* p = Find(m.actorNumber);
    if (!p || !s.room) return;
    // Set before the callback, so IsMasterClient() already answers for the new master.
    s.room->masterActor = m.actorNumber;
    RoomPlayer copy = *p;
    if (s.listener) s.listener->OnMasterClientSwitched(copy);
  }
  void operator()(const Event& m) {
    if (s.room && s.listener) s.listener->OnEvent(m.code, m.payload, m.sender);
  }
  void operator()(const Stream& m) {
    if (s.room && s.listener) s.listener->OnViewStream(m.viewId, m.owner, m.sentMs / 1000.0, m.bytes);
  }
  void operator()(const ViewOwnerChanged& m) {
    if (!s.room) return;
    auto it = s.viewOwners.find(m.viewId);
    // Compares with recorded owners only, so a view's first notice is reported even if it names
    // the actor in its id.
    if (it != s.viewOwners.end() && it->second == m.owner) return;
    s.viewOwners[m.viewId] = m.owner;
    if (s.listener) s.listener->OnViewOwnerChanged(m.viewId, m.owner);
  }
};

void EnetRoomService::Handle(std::span<const uint8_t> bytes) {
  auto message = ReadServiceMessage(bytes);
  if (!message) return;  // a service that speaks garbage is not worth believing; the message is dropped
  bool greeting = std::holds_alternative<Welcome>(*message) || std::holds_alternative<Refused>(*message);
  // Until Welcome is accepted, only Welcome and Refused get through.
  if (phase != Phase::Connected && !greeting) return;
  std::visit(Handler{*this}, *message);
}

bool EnetRoomService::Join(bool random, const std::string& name, const RoomLobby& lobby, const std::string& filter,
                           const RoomOptions& options) {
  if (phase != Phase::Connected || room || joining || filter.size() > MAX_FILTER_BYTES ||
      name.size() > MAX_NAME_BYTES)
    return false;
  JoinRoom join{random, name, lobby.name, lobby.filtered, filter, ToWire(options), nickName, localProperties};
  if (!SendReliable(Encode(ClientMessage{join}))) return false;
  // Set only once the request is sent; it blocks further joins until Joined, JoinFailed or Close()
  // clears it.
  joining = true;
  return true;
}

bool EnetRoomService::JoinRandomOrCreateRoom(const RoomLobby& lobby, const std::string& filter,
                                             const RoomOptions& options) {
  return Join(true, {}, lobby, filter, options);
}

bool EnetRoomService::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const RoomLobby& lobby) {
  if (name.empty()) return false;
  return Join(false, name, lobby, {}, options);
}

void EnetRoomService::LeaveRoom() {
  if (room) SendReliable(Encode(ClientMessage{wire::LeaveRoom{}}));
}

// The local copy changes at once, in a room or not. The room's player table waits for the
// service's notice. Removals are sent as empty values.
void EnetRoomService::SetLocalPlayerProperties(const RoomProperties& changes) {
  Apply(localProperties, changes);
  if (room) SendReliable(Encode(ClientMessage{SetPlayerProperties{changes}}));
}

void EnetRoomService::SetRoomProperties(const RoomProperties& changes) {
  if (room) SendReliable(Encode(ClientMessage{wire::SetRoomProperties{changes}}));
}

void EnetRoomService::SetRoomOpen(bool open) {
  if (room) SendReliable(Encode(ClientMessage{wire::SetRoomOpen{open}}));
}

bool EnetRoomService::RaiseEvent(uint8_t code, const std::vector<RoomValue>& payload, const EventOptions& options) {
  if (!room || payload.size() > MAX_PAYLOAD_VALUES) return false;
  return SendReliable(Encode(ClientMessage{
      wire::RaiseEvent{code, options.target == EventTarget::All, options.addToRoomCache, payload}}));
}

// Actor 3 gets 3001 to 3999, then 0, which means no id. Numbers restart with each joined room.
int32_t EnetRoomService::AllocateViewId() {
  if (!room || nextView >= VIEW_RANGE) return 0;
  int32_t id = localActor * VIEW_RANGE + nextView++;
  viewOwners[id] = localActor;
  return id;
}

void EnetRoomService::SendViewStream(int32_t viewId, std::span<const uint8_t> bytes) {
  if (!room || bytes.size() > MAX_STREAM_BYTES || ViewOwner(viewId) != localActor) return;
  // ServerTime() is whole milliseconds over 1000, so rounding restores the integer where
  // truncation could lose one.
  uint32_t sent = static_cast<uint32_t>(std::llround(ServerTime() * 1000.0));
  host->Send(server, STREAM_CHANNEL, Encode(ClientMessage{SendStream{viewId, sent, {bytes.begin(), bytes.end()}}}),
             false);
}

// A recorded owner wins. Otherwise the id names its actor: 2005 belongs to actor 2 while that
// player is in the room, and a multiple of 1000 to nobody.
std::optional<int32_t> EnetRoomService::ViewOwner(int32_t viewId) const {
  if (auto it = viewOwners.find(viewId); it != viewOwners.end()) return it->second;
  int32_t actor = viewId / VIEW_RANGE;
  if (room && viewId % VIEW_RANGE != 0 && room->players.contains(actor)) return actor;
  return std::nullopt;
}

}  // namespace dravik::rooms
