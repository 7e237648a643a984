// An in-memory room service for tests: several clients in one process meet through a shared hub.
// Every client keeps its own view of its room, which changes only when that client's Service()
// delivers what the hub queued for it, so messages arrive in order and late, as over a network.
// Lobby filters are not parsed: every open room with a free seat matches.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/rooms/room_service.h"

namespace dravik::testing {

// A hub holds the true state of every room, and clients change it directly when they join, leave,
// write properties or raise events. Broadcast then has each member put a closure in its own queue,
// and that client's Service() later runs the closure, which updates the client's view where needed
// and tells its listener. CurrentRoom and IsMasterClient read the view, so they trail the hub
// until Service() has run. Clients keep a reference to the hub and the hub keeps raw pointers to
// clients in rooms, so the hub must outlive its clients. Nothing is locked: hub and clients belong
// on one thread.
class MemoryRoomClient;

class MemoryRoomHub {
 public:
  struct Room {
    rooms::RoomInfo info;
    // Only ever counts up, so a number is not given out twice while the room lives; a client that
    // rejoins is a new actor.
    int32_t nextActor = 1;
    struct Cached {
      uint8_t code;
      std::vector<rooms::RoomValue> payload;
      int32_t sender;
    };
    // Events raised with addToRoomCache, in sending order; Join replays them to latecomers.
    std::vector<Cached> cache;
    std::vector<MemoryRoomClient*> clients;
  };

  double time = 100.0;      // the service clock, seconds
  bool reachable = true;    // false: every connection fails
  // Join and Leave work through references into this map, which stay valid while other rooms are
  // added or erased.
  std::map<std::string, Room> rooms;
  int roomsCreated = 0;

  inline Room* Find(const std::string& name) {
    auto it = rooms.find(name);
    return it == rooms.end() ? nullptr : &it->second;
  }
  // Calls deliver at once for each member except exceptActor; -1 excludes nobody, as actor numbers
  // start at 1. It is deliver that queues, so listeners don't run inside the sender's call.
  inline void Broadcast(Room& room, int32_t exceptActor, const std::function<void(MemoryRoomClient&)>& deliver);
  inline void Leave(MemoryRoomClient& client);
};

class MemoryRoomClient final : public rooms::RoomService {
 public:
  explicit MemoryRoomClient(MemoryRoomHub& hub) : hub(hub) {}
  ~MemoryRoomClient() override {
    // The hub would otherwise keep a dangling pointer in the room's client list.
    if (!roomName.empty()) hub.Leave(*this);
  }

  // Runs the batch queued so far. A batch once taken runs to its end even if a delivery leaves the
  // room, which is why the queued room updates check the view first.
  void Service() override {
    // Deliveries may queue more (a handler that writes a property): those wait for the next call.
    auto now = std::move(queue);
    // A moved-from vector has no promised content, so it is emptied explicitly before deliveries
    // add to it.
    queue.clear();
    for (auto& deliver : now) deliver();
  }
  void SetListener(rooms::RoomListener* l) override { listener = l; }

  // False only when already connected. An unreachable hub still gives true, and the failure
  // arrives through the listener at the next Service().
  bool Connect(const rooms::RoomConnectSettings& s) override {
    if (connected) return false;
    settings = s;
    if (!hub.reachable) {
      Queue([this] { Tell([](auto& l) { l.OnDisconnected(rooms::DisconnectCause::ConnectFailed); }); });
      return true;
    }
    connected = true;
    Queue([this] { Tell([](auto& l) { l.OnConnectedToMaster(); }); });
    return true;
  }
  void Disconnect() override {
    if (!connected) return;
    // Leaving comes first, because the hub finds the room by roomName.
    if (!roomName.empty()) hub.Leave(*this);
    connected = false;
    view.reset();
    // Deliveries still waiting are dropped, so the disconnect is the next thing the listener
    // hears.
    queue.clear();
    Queue([this] { Tell([](auto& l) { l.OnDisconnected(rooms::DisconnectCause::ClientRequest); }); });
  }
  // The service drops this client: the room sees it leave, the client hears the loss.
  void Drop() {
    if (!roomName.empty()) hub.Leave(*this);
    connected = false;
    view.reset();
    queue.clear();
    Queue([this] { Tell([](auto& l) { l.OnDisconnected(rooms::DisconnectCause::ServerGone); }); });
  }
  bool IsConnected() const override { return connected; }
  std::string Region() const override { return "eu"; }
  void SetNickName(const std::string& name) override { nickName = name; }
  std::string NickName() const override { return nickName; }

  bool JoinRandomOrCreateRoom(const rooms::RoomLobby&, const std::string& filter, const rooms::RoomOptions& options) override {
    if (!connected || !roomName.empty()) return false;
    lastFilter = filter;
    // Rooms are tried in name order, as text: room10 comes before room2. The first that is open
    // with a free seat wins.
    for (auto& [name, room] : hub.rooms)
      if (room.info.open && static_cast<int32_t>(room.info.players.size()) < room.info.maxPlayers) return Join(room);
    // The counter doesn't go down when a room is erased, so generated names are not reused: room1,
    // room2 and so on.
    std::string name = "room" + std::to_string(++hub.roomsCreated);
    return Join(Create(name, options));
  }
  bool JoinOrCreateRoom(const std::string& name, const rooms::RoomOptions& options, const rooms::RoomLobby&) override {
    if (!connected || !roomName.empty()) return false;
    auto* room = hub.Find(name);
    return Join(room ? *room : Create(name, options));
  }
  void LeaveRoom() override {
    if (roomName.empty()) return;
    hub.Leave(*this);
    // The view goes at once, while OnLeftRoom waits for Service(). Updates queued earlier then
    // find no view and do nothing.
    view.reset();
    Queue([this] { Tell([](auto& l) { l.OnLeftRoom(); }); });
  }

  // Null between a join call and the Service() that delivers it, though roomName is already set.
  const rooms::RoomInfo* CurrentRoom() const override { return view ? &*view : nullptr; }
  int32_t LocalActorNumber() const override { return actor; }
  bool IsMasterClient() const override { return view && view->masterActor == actor; }
  double ServerTime() const override { return hub.time; }

  void SetLocalPlayerProperties(const rooms::RoomProperties& changes) override {
    if (roomName.empty()) {
      // Outside a room the changes collect here, and Join gives them to the new player entry.
      Merge(pendingProperties, changes);
      return;
    }
    auto& room = *hub.Find(roomName);
    Merge(room.info.players[actor].properties, changes);
    int32_t target = actor, sender = actor;
    // The writer is included, so its own view also changes only at its next Service().
    hub.Broadcast(room, -1, [target, sender, changes](MemoryRoomClient& c) {
      c.Queue([&c, target, sender, changes] {
        if (!c.view || !c.view->players.count(target)) return;
        Merge(c.view->players[target].properties, changes);
        auto player = c.view->players[target];
        c.Tell([&](auto& l) { l.OnPlayerPropertiesUpdate(player, changes, sender); });
      });
    });
  }
  // Any writer is relayed, as a faulty or hostile peer could; the game decides whom to believe.
  void SetRoomProperties(const rooms::RoomProperties& changes) override {
    if (roomName.empty()) return;
    auto& room = *hub.Find(roomName);
    Merge(room.info.properties, changes);
    int32_t sender = actor;
    hub.Broadcast(room, -1, [sender, changes](MemoryRoomClient& c) {
      c.Queue([&c, sender, changes] {
        if (!c.view) return;
        Merge(c.view->properties, changes);
        c.Tell([&](auto& l) { l.OnRoomPropertiesUpdate(changes, sender); });
      });
    });
  }
  void SetRoomOpen(bool open) override {
    // Changes the hub's copy alone: nothing is broadcast, so existing views keep their old flag.
    if (auto* room = hub.Find(roomName)) room->info.open = open;
  }
  bool RaiseEvent(uint8_t code, const std::vector<rooms::RoomValue>& payload, const rooms::EventOptions& options) override {
    auto* room = hub.Find(roomName);
    if (!room) return false;
    // Cached whatever the target is, since the cache serves clients that join later.
    if (options.addToRoomCache) room->cache.push_back({code, payload, actor});
    int32_t sender = actor;
    hub.Broadcast(*room, options.target == rooms::EventTarget::Others ? actor : -1, [=](MemoryRoomClient& c) {
      c.Queue([&c, code, payload, sender] { c.Tell([&](auto& l) { l.OnEvent(code, payload, sender); }); });
    });
    return true;
  }

  // The owner is coded into the id: actor 2 gets 2001, then 2002, and ViewOwner divides by 1000 to
  // get 2 back.
  int32_t AllocateViewId() override { return actor * 1000 + ++views; }
  void SendViewStream(int32_t viewId, std::span<const uint8_t> bytes) override {
    auto* room = hub.Find(roomName);
    if (!room) return;
    // The span may be gone by the time the queue runs, so each delivery owns its bytes.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    int32_t owner = actor;
    // Taken at sending, so a late Service() still reports the original time.
    double sent = hub.time;
    hub.Broadcast(*room, actor, [=](MemoryRoomClient& c) {
      c.Queue([&c, viewId, owner, sent, copy] { c.Tell([&](auto& l) { l.OnViewStream(viewId, owner, sent, copy); }); });
    });
  }
  std::optional<int32_t> ViewOwner(int32_t viewId) const override { return viewId / 1000; }

  // Sends a raw event as this client, whatever the game would send.
  void Inject(uint8_t code, const std::vector<rooms::RoomValue>& payload) {
    RaiseEvent(code, payload, {rooms::EventTarget::All, false});
  }

  void Queue(std::function<void()> deliver) { queue.push_back(std::move(deliver)); }
  template <class F>
  void Tell(F&& f) {
    if (listener) f(*listener);
  }

  MemoryRoomHub& hub;
  rooms::RoomListener* listener = nullptr;
  rooms::RoomConnectSettings settings;
  std::string lastFilter;
  bool connected = false;
  std::string nickName;
  std::string roomName;
  int32_t actor = 0;
  int32_t views = 0;
  rooms::RoomProperties pendingProperties;
  // This client's delayed copy of the room; empty when not in a room or when the join is not yet
  // delivered.
  std::optional<rooms::RoomInfo> view;
  // The closures hold a bare pointer or reference to this client; they live in its own queue and
  // so die with it.
  std::vector<std::function<void()>> queue;

 private:
  static void Merge(rooms::RoomProperties& into, const rooms::RoomProperties& changes) {
    for (const auto& [key, value] : changes) {
      // A monostate value deletes its key; any other value adds or replaces it.
      if (std::holds_alternative<std::monostate>(value)) into.erase(key);
      else into[key] = value;
    }
  }
  MemoryRoomHub::Room& Create(const std::string& name, const rooms::RoomOptions& options) {
    auto& room = hub.rooms[name];
    room.info.name = name;
    room.info.maxPlayers = options.maxPlayers;
    room.info.properties = options.customProperties;
    return room;
  }
  bool Join(MemoryRoomHub::Room& room) {
    actor = room.nextActor++;
    roomName = room.info.name;
    rooms::RoomPlayer me{actor, nickName, pendingProperties};
    room.info.players[actor] = me;
    // 0 stands for no master yet, so the first to join takes the role.
    if (room.info.masterActor == 0) room.info.masterActor = actor;
    room.clients.push_back(this);
    // Copied after this player was added, so the joiner finds itself in its view. Later changes
    // queue behind the snapshot and apply on top of it.
    auto snapshot = room.info;
    auto cache = room.cache;
    Queue([this, snapshot, cache] {
      view = snapshot;
      Tell([](auto& l) { l.OnJoinedRoom(); });
      // Replayed after OnJoinedRoom, so the listener already has a room when old events arrive.
      for (auto& e : cache) Tell([&](auto& l) { l.OnEvent(e.code, e.payload, e.sender); });
    });
    hub.Broadcast(room, actor, [me](MemoryRoomClient& c) {
      c.Queue([&c, me] {
        if (!c.view) return;
        c.view->players[me.actorNumber] = me;
        c.Tell([&](auto& l) { l.OnPlayerEnteredRoom(me); });
      });
    });
    return true;
  }
};

void MemoryRoomHub::Broadcast(Room& room, int32_t exceptActor, const std::function<void(MemoryRoomClient&)>& deliver) {
  for (auto* c : room.clients)
    if (c->actor != exceptActor) deliver(*c);
}

// Takes the client out of its room at once and queues the news for those who stay. The client's
// actor number is still needed here, and its name for the room is cleared first.
void MemoryRoomHub::Leave(MemoryRoomClient& client) {
  auto* room = Find(client.roomName);
  client.roomName.clear();
  if (!room) return;
  std::erase(room->clients, &client);
  // Copied before the erase, as the remaining clients are told who left.
  auto gone = room->info.players[client.actor];
  room->info.players.erase(client.actor);
  bool wasMaster = room->info.masterActor == client.actor;
  if (room->info.players.empty()) {
    // The last one out removes the room with its cache; the same name later starts afresh at actor
    // 1.
    rooms.erase(room->info.name);
    return;
  }
  // The role passes to the first entry left in the player map.
  if (wasMaster) room->info.masterActor = room->info.players.begin()->first;
  int32_t master = room->info.masterActor;
  // The master switch goes out before the leave, so the new master knows its role when it hears it.
  Broadcast(*room, -1, [gone, wasMaster, master](MemoryRoomClient& c) {
    c.Queue([&c, gone, wasMaster, master] {
      if (!c.view) return;
      c.view->players.erase(gone.actorNumber);
      if (wasMaster) {
        c.view->masterActor = master;
        auto newMaster = c.view->players[master];
        c.Tell([&](auto& l) { l.OnMasterClientSwitched(newMaster); });
      }
      c.Tell([&](auto& l) { l.OnPlayerLeftRoom(gone); });
    });
  });
}

}  // namespace dravik::testing
