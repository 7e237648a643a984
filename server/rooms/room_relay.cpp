/*
 * Runs the rooms that UDP peers meet in and relays their messages. One Pump polls the host once,
 * takes arrivals through a message budget, decoding and admission to the Handle overload for their
 * type, drops peers that never got admitted, and sends what has fallen due. Outgoing messages and
 * goodbyes go through Queue, which adds the injected delay and loss; immediate disconnections
 * bypass it. Impl holds peers, rooms and the outbox without a lock, so pump by hand or with Start,
 * not both. Open must succeed before either, since pumping uses the host.
 */
#include "server/rooms/room_relay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/room_wire.h"
#include "engine/net/udp_host.h"
#include "server/rooms/lobby_filter.h"

namespace dravik::server::rooms {
namespace {

using namespace dravik::rooms;
using namespace dravik::rooms::wire;
using net::PeerId;

constexpr const char* LOG_CHANNEL = "Rooms";

// Codes of a refused join.
constexpr int16_t CODE_BAD_FILTER = 1;
constexpr int16_t CODE_ROOM_FULL = 2;
constexpr int16_t CODE_ROOM_CLOSED = 3;
constexpr int16_t CODE_SERVICE_FULL = 4;
constexpr int16_t CODE_ALREADY_IN_ROOM = 5;
constexpr int16_t CODE_BAD_OPTIONS = 6;

// The codes a disconnection carries to the client.
constexpr uint32_t BYE_REFUSED = 1;
constexpr uint32_t BYE_EXPELLED = 3;

constexpr uint8_t CAUSE_NOT_ADMITTED = 3;  // DisconnectCause::NotAdmitted of the client's interface

// View ids are actor * VIEW_RANGE + a number of the actor's own.
constexpr int32_t VIEW_RANGE = 1000;

struct Member {
  PeerId peer = 0;
  WirePlayer player;
};

struct CachedEvent {
  Event event;
  size_t bytes = 0;
};

// A room exists only while it has members: OnJoin creates it just before Enter, and LeaveRoom
// erases it with the last one. That keeps `master` the number of a current member.
struct Room {
  std::string scope;  // app version, region and lobby: rooms meet only within one
  std::string name;
  bool filtered = false;
  int32_t maxPlayers = 4;
  bool open = true;
  bool cleanupCacheOnLeave = true;
  int32_t master = 0;
  // Numbers count up and are not reused in a room, so an event or view of someone who left cannot
  // be taken for a newcomer's.
  int32_t nextActor = 1;
  RoomProperties properties;
  std::vector<std::string> lobbyKeys;
  std::map<int32_t, Member> members;
  std::deque<CachedEvent> cache;
  size_t cachedBytes = 0;
  std::map<int32_t, int32_t> viewOwners;

  RoomProperties LobbyProperties() const {
    RoomProperties out;
    for (auto& key : lobbyKeys)
      if (auto it = properties.find(key); it != properties.end()) out.insert(*it);
    return out;
  }
};

struct Peer {
  bool admitted = false;
  double connectedMs = 0;
  std::string appVersion;
  std::string region;
  std::string room;  // the room's key; empty outside one
  int32_t actor = 0;
  double tokens = 0;
  double lastRefillMs = 0;
  double strikes = 0;
  double lastStrikeMs = 0;
};

struct Outgoing {
  PeerId peer = 0;
  uint8_t channel = 0;
  bool reliable = true;
  bool disconnect = false;  // a goodbye, sent after what was queued before it
  uint32_t byeCode = 0;
  Bytes bytes;
};

size_t TableBytes(const RoomProperties& table) {
  size_t total = 0;
  for (auto& [key, value] : table) total += key.size() + 1 + EncodedSize(value);
  return total;
}

// Applies the changes to a copy; none when the result would exceed the limits.
std::optional<RoomProperties> Merged(const RoomProperties& table, const RoomProperties& changes,
                                     const RelayLimits& limits) {
  // Working on a copy leaves the table whole when the changes are refused. The limits apply to the
  // end result, so a full table may drop one key and gain another in the same message.
  RoomProperties out = table;
  for (auto& [key, value] : changes) {
    if (std::holds_alternative<std::monostate>(value)) out.erase(key);
    else out[key] = value;
  }
  if (out.size() > limits.maxProperties || TableBytes(out) > limits.maxTableBytes) return std::nullopt;
  return out;
}

}  // namespace

struct RoomRelay::Impl {
  Impl(Admission admit, const RealClock& clock, Random random)
      : admit(std::move(admit)), clock(clock), random(random) {}

  Admission admit;
  const RealClock& clock;
  Random random;
  RelayOptions options;
  double startSeconds = 0;
  std::unique_ptr<net::UdpHost> host;
  std::map<PeerId, Peer> peers;
  std::map<std::string, Room> rooms;  // by scope and name
  std::multimap<double, Outgoing> outbox;  // by due time, in order of queueing within one time
  std::map<PeerId, double> lastReliableDue;
  size_t expelled = 0;
  size_t refused = 0;
  uint64_t roomSerial = 0;

  double NowMs() const { return (clock.Now() - startSeconds) * 1000.0; }
  // Wraps at 32 bits: with clockStartMs 4294967290, ten milliseconds after opening it reads 4.
  // Negative elapsed time is cut to 0, since converting it to unsigned would be undefined.
  uint32_t ServerMs() const {
    return static_cast<uint32_t>(options.clockStartMs + static_cast<uint64_t>(std::max(0.0, NowMs())));
  }

  // --- sending, through the injected faults ---

  void Queue(Outgoing out) {
    const RelayFaults& f = options.faults;
    double now = NowMs();
    // With delayMs 50 and jitterMs 20, a message falls due 50 to 70 ms from now; a lost reliable
    // one gets 2 * 50 + 20 + 40 = 160 ms more.
    double due = now + f.delayMs + (f.jitterMs > 0 ? random.Value() * f.jitterMs : 0.0);
    bool lost = f.loss > 0 && random.Value() < f.loss;
    if (out.reliable || out.disconnect) {
      // A lost reliable message arrives after its retransmission, and never before an earlier one.
      if (lost) due += 2 * f.delayMs + f.jitterMs + 40;
      // A peer's reliable messages and goodbye get due times that never decrease, and the multimap
      // keeps queueing order for equal ones, so jitter cannot reorder them. Stream packets skip
      // this and may overtake each other.
      double& last = lastReliableDue[out.peer];
      due = std::max(due, last);
      last = due;
    } else if (lost) {
      return;
    }
    // Sending at once is allowed only with an empty outbox; otherwise this message could overtake
    // one queued earlier for the same peer.
    if (due <= now && outbox.empty()) return Deliver(out);
    outbox.emplace(due, std::move(out));
  }

  void Deliver(const Outgoing& out) {
    if (out.disconnect) host->Disconnect(out.peer, out.byeCode);
    else host->Send(out.peer, out.channel, out.bytes, out.reliable);
  }

  void SendDue() {
    double now = NowMs();
    while (!outbox.empty() && outbox.begin()->first <= now) {
      Deliver(outbox.begin()->second);
      outbox.erase(outbox.begin());
    }
  }

  void Send(PeerId peer, const ServiceMessage& message) {
    Queue({.peer = peer, .channel = RELIABLE_CHANNEL, .reliable = true, .bytes = Encode(message)});
  }

  // Encodes once for all receivers. `except` 0 leaves nobody out, because actor numbers start at
  // 1.
  void SendToRoom(const Room& room, const ServiceMessage& message, int32_t except = 0) {
    Bytes bytes = Encode(message);
    for (auto& [actor, member] : room.members)
      if (actor != except) Queue({.peer = member.peer, .channel = RELIABLE_CHANNEL, .reliable = true, .bytes = bytes});
  }

  // Travels through the outbox, so a Refused message queued just before it goes out first;
  // disconnecting through the host directly would not wait for it.
  void Bye(PeerId peer, uint32_t code) { Queue({.peer = peer, .disconnect = true, .byeCode = code}); }

  // --- peers ---

  void Strike(PeerId id, Peer& peer, double weight) {
    double now = NowMs();
    // Strikes fade by one per second. With a limit of 10, two strikes of 4 one second apart leave
    // 7, and a third a second later makes 10 and expels.
    peer.strikes = std::max(0.0, peer.strikes - (now - peer.lastStrikeMs) / 1000.0) + weight;
    peer.lastStrikeMs = now;
    if (peer.strikes < options.limits.strikeLimit) return;
    ++expelled;
    // Destroys the record `peer` refers to, so callers return straight after Strike and must not
    // touch the reference again.
    Forget(id);
    host->DisconnectNow(id, BYE_EXPELLED);
  }

  // Takes the peer out of its room and of the service's books.
  void Forget(PeerId id) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    // Comes before the erase, as LeaveRoom works on the peer's record. The leaver is not told,
    // being gone already or about to be cut off.
    LeaveRoom(id, it->second, false);
    peers.erase(it);
    lastReliableDue.erase(id);
  }

  bool TakeToken(Peer& peer) {
    double now = NowMs();
    const RelayLimits& l = options.limits;
    // A token bucket: at 20 messages per second, a pause of 100 ms adds 2 tokens, up to
    // messageBurst. A new peer starts with the full burst.
    peer.tokens = std::min(l.messageBurst, peer.tokens + (now - peer.lastRefillMs) / 1000.0 * l.messagesPerSecond);
    peer.lastRefillMs = now;
    if (peer.tokens < 1) return false;
    peer.tokens -= 1;
    return true;
  }

  void OnReceive(PeerId id, uint8_t channel, ByteView bytes) {
    auto it = peers.find(id);
    // One poll can hold several packets of a peer that an earlier one got expelled; the rest end
    // here.
    if (it == peers.end()) return;
    Peer& peer = it->second;
    // Checked before decoding, so a flood costs little work. At a weight of 0.25, short bursts are
    // forgiven, but more than four rejected messages a second outrun the fading of strikes.
    if (!TakeToken(peer)) return Strike(id, peer, 0.25);
    auto message = ReadClientMessage(bytes);
    if (!message) return Strike(id, peer, 4);
    bool isStream = std::holds_alternative<SendStream>(*message);
    if ((channel == STREAM_CHANNEL) != isStream) return Strike(id, peer, 4);
    if (!peer.admitted) {
      auto* hello = std::get_if<Hello>(&*message);
      if (!hello) return Strike(id, peer, 4);
      return OnHello(id, peer, *hello);
    }
    std::visit([&](auto& m) { Handle(id, peer, m); }, *message);
  }

  void OnHello(PeerId id, Peer& peer, const Hello& hello) {
    if (hello.version != PROTOCOL_VERSION) {
      Send(id, Refused{CAUSE_NOT_ADMITTED, "this game speaks another version of the room protocol"});
      return Bye(id, BYE_REFUSED);
    }
    if (hello.token.empty() || !admit || !admit(hello.token)) {
      Send(id, Refused{CAUSE_NOT_ADMITTED, "not signed in to the game server"});
      return Bye(id, BYE_REFUSED);
    }
    peer.admitted = true;
    peer.appVersion = hello.appVersion;
    peer.region = hello.region;
    Send(id, Welcome{ServerMs()});
  }

  void Handle(PeerId id, Peer& peer, const Hello&) { Strike(id, peer, 4); }
  void Handle(PeerId id, Peer&, const Ping& ping) { Send(id, Pong{ping.clientMs, ServerMs()}); }
  void Handle(PeerId id, Peer& peer, const JoinRoom& join) { OnJoin(id, peer, join); }
  void Handle(PeerId id, Peer& peer, const wire::LeaveRoom&) {
    if (peer.room.empty()) return;
    LeaveRoom(id, peer, true);
  }

  // Null outside a room: the peer's key is then empty, and no room's key is, because each contains
  // newlines. The pointer lasts until the room is erased.
  Room* RoomOf(Peer& peer) {
    auto it = rooms.find(peer.room);
    return it == rooms.end() ? nullptr : &it->second;
  }

  void Handle(PeerId id, Peer& peer, const SetPlayerProperties& m) {
    Room* room = RoomOf(peer);
    if (!room) return;
    Member& me = room->members.at(peer.actor);
    auto merged = Merged(me.player.properties, m.changes, options.limits);
    if (!merged) return Strike(id, peer, 2);
    me.player.properties = std::move(*merged);
    SendToRoom(*room, PlayerPropertiesChanged{peer.actor, peer.actor, m.changes});
  }

  void Handle(PeerId id, Peer& peer, const SetRoomProperties& m) {
    Room* room = RoomOf(peer);
    if (!room) return;
    // The room's table is the master's to write (its bots' finishes); another member's write would
    // reach every client as the master's word.
    if (room->master != peer.actor) {
      ++refused;
      Log::Warning(LOG_CHANNEL, "room {}: property change from actor {}, who is not the master, refused", room->name,
                   peer.actor);
      return;
    }
    auto merged = Merged(room->properties, m.changes, options.limits);
    if (!merged) return Strike(id, peer, 2);
    room->properties = std::move(*merged);
    SendToRoom(*room, RoomPropertiesChanged{peer.actor, m.changes});
  }

  void Handle(PeerId, Peer& peer, const SetRoomOpen& m) {
    Room* room = RoomOf(peer);
    if (!room) return;
    // Only the room's master opens or closes it.
    if (room->master != peer.actor) {
      ++refused;
      Log::Warning(LOG_CHANNEL, "room {}: {} by actor {}, who is not the master, refused", room->name,
                   m.open ? "opening" : "closing", peer.actor);
      return;
    }
    if (room->open == m.open) return;
    // Closing affects joins only: random ones skip the room and named ones fail, while its members
    // stay.
    room->open = m.open;
    SendToRoom(*room, RoomOpenChanged{m.open});
  }

  void Handle(PeerId id, Peer& peer, const RaiseEvent& m) {
    Room* room = RoomOf(peer);
    if (!room) return;
    Event event{m.code, peer.actor, m.payload};
    if (m.addToCache) {
      size_t bytes = 8;
      for (auto& v : m.payload) bytes += EncodedSize(v);
      // An event that does not fit the cache is not relayed either; otherwise present members
      // would have it and later ones would never see it.
      if (room->cache.size() >= options.limits.maxCachedEvents ||
          room->cachedBytes + bytes > options.limits.maxCachedBytes)
        return Strike(id, peer, 2);
      room->cache.push_back({event, bytes});
      room->cachedBytes += bytes;
    }
    SendToRoom(*room, event, m.toAll ? 0 : peer.actor);
  }

  void Handle(PeerId id, Peer& peer, const SendStream& m) {
    Room* room = RoomOf(peer);
    if (!room) return;
    auto owner = room->viewOwners.find(m.viewId);
    if (owner == room->viewOwners.end()) {
      // A new view: only within the sender's own range of ids.
      size_t own = std::count_if(room->viewOwners.begin(), room->viewOwners.end(),
                                 [&](auto& v) { return v.second == peer.actor; });
      // Actor 3 may open views 3001 to 3999; 3000 itself is refused. The limit counts views owned
      // now, including those taken over from members who left.
      if (m.viewId / VIEW_RANGE != peer.actor || m.viewId % VIEW_RANGE == 0 || m.viewId < 0 ||
          own >= options.limits.maxViewsPerActor)
        return Strike(id, peer, 2);
      owner = room->viewOwners.emplace(m.viewId, peer.actor).first;
    }
    if (owner->second != peer.actor) return;  // a view that passed to another: late packets are dropped
    Bytes bytes = Encode(Stream{m.viewId, peer.actor, m.sentMs, m.bytes});
    for (auto& [actor, member] : room->members)
      if (actor != peer.actor)
        Queue({.peer = member.peer, .channel = STREAM_CHANNEL, .reliable = false, .bytes = bytes});
  }

  // --- rooms ---

  void Fail(PeerId id, JoinKind kind, int16_t code, std::string message) {
    Send(id, JoinFailed{kind, code, std::move(message)});
  }

  void OnJoin(PeerId id, Peer& peer, const JoinRoom& join) {
    JoinKind kind = join.random ? JoinKind::Random : JoinKind::Named;
    if (!peer.room.empty()) return Fail(id, kind, CODE_ALREADY_IN_ROOM, "already in a room");
    const WireOptions& o = join.options;
    if (o.maxPlayers < 1 || o.maxPlayers > options.limits.maxPlayersPerRoom || (!join.random && join.roomName.empty()))
      return Fail(id, kind, CODE_BAD_OPTIONS, "the room options are not valid");
    if (o.customProperties.size() > options.limits.maxProperties ||
        TableBytes(o.customProperties) > options.limits.maxTableBytes ||
        join.playerProperties.size() > options.limits.maxProperties ||
        TableBytes(join.playerProperties) > options.limits.maxTableBytes)
      return Fail(id, kind, CODE_BAD_OPTIONS, "the properties are too large");
    // Rooms of another version, region or lobby lie under other keys, so two such groups can use
    // the same room name without meeting.
    std::string scope = peer.appVersion + '\n' + peer.region + '\n' + join.lobby;

    Room* target = nullptr;
    if (join.random) {
      std::string why;
      auto filter = LobbyFilter::Parse(join.filter, &why);
      if (!filter) return Fail(id, kind, CODE_BAD_FILTER, "the filter is not valid: " + why);
      std::vector<Room*> fits;
      for (auto& [key, room] : rooms)
        if (room.scope == scope && room.filtered == join.filteredLobby && room.open &&
            static_cast<int32_t>(room.members.size()) < room.maxPlayers && filter->Matches(room.LobbyProperties()))
          fits.push_back(&room);
      // Finding no fit is not a failure: `target` stays null and a new room is made from the
      // join's options.
      if (!fits.empty()) target = fits[static_cast<size_t>(random.Range(0, static_cast<int>(fits.size())))];
    } else if (auto it = rooms.find(scope + '\n' + join.roomName); it != rooms.end()) {
      target = &it->second;
      if (!target->open) return Fail(id, kind, CODE_ROOM_CLOSED, "the room is closed");
      if (static_cast<int32_t>(target->members.size()) >= target->maxPlayers)
        return Fail(id, kind, CODE_ROOM_FULL, "the room is full");
    }

    if (!target) {
      // Reported as Create, whatever the join asked for, because it is the making of a new room
      // that failed.
      if (rooms.size() >= options.limits.maxRooms) return Fail(id, JoinKind::Create, CODE_SERVICE_FULL, "no room left");
      std::string name = join.random ? "room-" + std::to_string(++roomSerial) + "-" +
                                           std::to_string(random.Next() % 1000000)
                                     : join.roomName;
      Room room;
      room.scope = scope;
      room.name = name;
      room.filtered = join.filteredLobby;
      room.maxPlayers = o.maxPlayers;
      room.cleanupCacheOnLeave = o.cleanupCacheOnLeave;
      room.lobbyKeys = o.lobbyProperties;
      for (auto& [key, value] : o.customProperties)
        if (!std::holds_alternative<std::monostate>(value)) room.properties[key] = value;
      target = &rooms.emplace(scope + '\n' + name, std::move(room)).first->second;
    }
    Enter(id, peer, *target, join);
  }

  void Enter(PeerId id, Peer& peer, Room& room, const JoinRoom& join) {
    int32_t actor = room.nextActor++;
    Member member{id, {actor, join.nickName, {}}};
    for (auto& [key, value] : join.playerProperties)
      if (!std::holds_alternative<std::monostate>(value)) member.player.properties[key] = value;
    // The first to enter becomes master, and does so before Joined is built, as that message names
    // the master.
    if (room.members.empty()) room.master = actor;
    room.members.emplace(actor, member);
    peer.room = room.scope + '\n' + room.name;
    peer.actor = actor;

    // Built after the newcomer went into the member list, so the players it lists include the
    // newcomer. It is queued ahead of the cached events and view owners, which only make sense
    // inside the room.
    Joined joined{room.name, room.maxPlayers, room.open, room.master, actor, room.properties, {}};
    for (auto& [a, m] : room.members) joined.players.push_back(m.player);
    Send(id, joined);
    SendToRoom(room, PlayerEntered{member.player}, actor);
    // What the room keeps for late joiners, in the order it was raised.
    for (auto& cached : room.cache) Send(id, cached.event);
    // An owner can differ from what the id suggests: after actor 3 leaves, view 3001 belongs to
    // the master.
    for (auto& [view, owner] : room.viewOwners) Send(id, ViewOwnerChanged{view, owner});
  }

  void LeaveRoom(PeerId id, Peer& peer, bool tellLeaver) {
    Room* room = RoomOf(peer);
    int32_t actor = peer.actor;
    peer.room.clear();
    peer.actor = 0;
    if (tellLeaver) Send(id, Left{});
    if (!room) return;
    room->members.erase(actor);
    // With cleanup off, a leaver's events stay in the cache and are still replayed to newcomers.
    if (room->cleanupCacheOnLeave) {
      std::erase_if(room->cache, [&](const CachedEvent& e) {
        if (e.event.sender != actor) return false;
        room->cachedBytes -= e.bytes;
        return true;
      });
    }
    if (room->members.empty()) {
      rooms.erase(room->scope + '\n' + room->name);
      return;
    }
    // The new master hears of the switch, and takes the leaver's views, before it hears of the leaver.
    if (room->master == actor) {
      // The map is ordered by actor number, so the member longest in the room takes over; the
      // return above guarantees there is one.
      room->master = room->members.begin()->first;
      SendToRoom(*room, MasterSwitched{room->master});
    }
    for (auto& [view, owner] : room->viewOwners)
      if (owner == actor) {
        owner = room->master;
        SendToRoom(*room, ViewOwnerChanged{view, owner});
      }
    SendToRoom(*room, PlayerLeft{actor});
  }

  void DropSilentPeers() {
    double now = NowMs();
    // Collected first, since Forget erases from the map being walked.
    std::vector<PeerId> late;
    for (auto& [id, peer] : peers)
      if (!peer.admitted && now - peer.connectedMs > options.limits.helloTimeoutMs) late.push_back(id);
    for (PeerId id : late) {
      Forget(id);
      host->DisconnectNow(id, BYE_REFUSED);
    }
  }

  void Pump(uint32_t waitMs) {
    uint32_t wait = waitMs;
    // Waits no longer than until the next queued message falls due: with 5 ms asked for and one
    // due in 2.7, it waits 2. A due time already past gives 0.
    if (!outbox.empty()) wait = std::min<uint32_t>(wait, static_cast<uint32_t>(std::max(0.0, outbox.begin()->first - NowMs())));
    for (auto& e : host->Poll(wait)) {
      if (e.kind == net::UdpEvent::Kind::Connected) {
        // Refused before it gets a record, so a later Disconnected event for it finds nothing to
        // forget.
        if (peers.size() >= options.limits.maxPeers) {
          host->DisconnectNow(e.peer, BYE_REFUSED);
          continue;
        }
        Peer peer;
        // These times must start at now: with connectedMs left at 0, the hello timeout would count
        // from the relay's opening and could drop a new peer at once.
        peer.connectedMs = peer.lastRefillMs = peer.lastStrikeMs = NowMs();
        peer.tokens = options.limits.messageBurst;
        peers.emplace(e.peer, peer);
      } else if (e.kind == net::UdpEvent::Kind::Disconnected) {
        Forget(e.peer);
      } else {
        OnReceive(e.peer, e.channel, e.bytes);
      }
    }
    // Runs after the arrivals, so a hello received in this very pass still counts, and the replies
    // they queued can leave with the sending and flush below.
    DropSilentPeers();
    SendDue();
    host->Flush();
  }
};

RoomRelay::RoomRelay(Admission admit, const RealClock& clock, Random random)
    : impl(std::make_unique<Impl>(std::move(admit), clock, random)) {}

// The thread uses `impl`, so it must end before the members are destroyed.
RoomRelay::~RoomRelay() { Stop(); }

bool RoomRelay::Open(const RelayOptions& options, std::string* error) {
  impl->options = options;
  // The host takes eight connections beyond maxPeers, so that surplus peers get far enough for
  // Pump to refuse them with a code.
  impl->host = net::UdpHost::Listen(options.host, options.port, options.limits.maxPeers + 8, CHANNEL_COUNT, error);
  if (!impl->host) return false;
  impl->startSeconds = impl->clock.Now();
  return true;
}

void RoomRelay::Pump(uint32_t waitMs) { impl->Pump(waitMs); }

void RoomRelay::Start() {
  if (running.exchange(true)) return;
  thread = std::thread([this] {
    while (running) impl->Pump(5);
  });
}

// Returns once the pass in progress ends, so after its wait of up to 5 ms and its work. Peers and
// rooms stay as they are. Without a running thread it does nothing, which lets the destructor
// follow an explicit Stop.
void RoomRelay::Stop() {
  if (!running.exchange(false)) return;
  thread.join();
}

uint16_t RoomRelay::Port() const { return impl->host ? impl->host->Port() : 0; }
uint32_t RoomRelay::ServerMs() const { return impl->ServerMs(); }
size_t RoomRelay::RoomCount() const { return impl->rooms.size(); }
size_t RoomRelay::PeerCount() const { return impl->peers.size(); }
size_t RoomRelay::Expelled() const { return impl->expelled; }
size_t RoomRelay::RefusedChanges() const { return impl->refused; }

}  // namespace dravik::server::rooms
