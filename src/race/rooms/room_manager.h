// The game's layer over the real-time room service: it connects the player, joins or creates a room
// of at most four that matches the game server's matchmaking parameters, lets the room's master start
// the level, tracks who has loaded, releases the synchronised start, carries finish results, and tells
// the screen or race that asked about leavers, master switches and disconnections. The matchmaking
// page drives connecting and matching; the race session drives loading, start and finish. Car states
// travel on the cars' own view streams, not through here.
//
// Everything a peer sends is checked against who may say it: the level start and the start signal
// come only from the master, a racer announcement only from its owner, a finish only from the
// writer's own racer (or, for bots, the master), and a level name only when it is a track we know.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/api/answers/race.h"
#include "engine/core/random.h"
#include "platform/rooms/room_service.h"
#include "race/rooms/room_data.h"
#include "race/rooms/room_debug_overlay.h"
#include "race/session/race_room.h"
#include "race/session/session_ghost.h"
#include "simulation/car/car_room_stream.h"
#include "toolbox/core/singleton.h"

namespace dravik {

class RoomManager final : public Singleton<RoomManager>,
                          public RaceRoom,
                          public RoomTransport,
                          private rooms::RoomListener {
 public:
  static constexpr std::string_view PLAYER_PROP_LEVEL_LOADED = "ll";
  static constexpr std::string_view PLAYER_PROP_LEVEL_FINISHED = "lf";
  static constexpr std::string_view PLAYER_PROP_PLAYER_INFO = "pi";
  static constexpr std::string_view ROOM_PROP_BOT_FINISHED = "bf";
  static constexpr uint8_t PACKET_CODE_MATCHMAKING_DATA = RoomData_Matchmake::TYPE_CODE;
  static constexpr uint8_t PACKET_CODE_OPPONENT_DATA = 10;
  static constexpr uint8_t PACKET_CODE_VISUALIZATION_DATA = RoomData_Visualization::TYPE_CODE;
  static constexpr uint8_t PACKET_CODE_RESULT_DATA = RoomData_Result::TYPE_CODE;
  static constexpr uint8_t PACKET_CODE_PLAYER_DATA = RoomData_PlayerInfo::TYPE_CODE;
  static constexpr uint8_t EVT_CODE_LOAD_LEVEL = 5;
  static constexpr uint8_t EVT_CODE_ALL_LOADED = 10;
  static constexpr uint8_t EVT_CODE_VISUALIZATION_INSTANTIATED = 15;
  static constexpr float ROOM_MAGIC_TIME_WRAP = 4294967.5f;  // s; the server clock wraps after 2^32 ms
  static constexpr std::string_view MATCHMAKING_VERSION = "1.3.6";
  static constexpr int32_t MAX_PLAYERS_PER_ROOM = 4;
  static constexpr std::string_view PRIMARY_PVP_LOBBY_ID = "PrimarySqlLobby";
  static constexpr size_t DEBUG_MAX_LINES = 15;
  static constexpr float DEBUG_CLEAR_DELAY = 5.0f;  // s after the start before the overlay clears

  // NOLINTNEXTLINE(readability-identifier-naming): named as the game's data and its peers spell it
  enum class RoomState { A_Disconnected = 0, B_Connecting = 1, C_Matchmaking = 2, D_Loading = 3, E_Playing = 4 };

  using Players = std::vector<rooms::RoomPlayer>;

  struct CallbacksConnecting {
    std::function<void()> onConnected, onConnectFailed;
  };
  struct CallbacksMatchmaking {
    std::function<void(const std::string& roomName)> onMatchmakingSuccess;
    std::function<void(const Players&)> onRoomChanged;
    std::function<void()> onBecameMaster;
    std::function<void(const std::string& message)> onMatchmakingFailure;
    std::function<void(const RoomData_Matchmake&)> onLevelStart;
  };
  struct CallbacksLoading {
    std::function<void(int32_t playerCount, double startTime)> onAllLoaded;
    std::function<void()> onBecameMaster;
    std::function<void(const std::string& playerId)> onPlayerLeft;
    std::function<void()> onDisconnected;
  };
  struct CallbacksPlaying {
    std::function<void(const RoomData_Result&)> onCarFinished;
    std::function<void()> onBecameMaster;
    std::function<void(const std::string& playerId)> onPlayerLeft;
    std::function<void()> onDisconnected;
  };

  // What the race reads of the room: the level start, the racers other clients announced, and which
  // racer ids belong to room players.
  class IRoomSessionData {
   public:
    virtual ~IRoomSessionData() = default;
    virtual const RoomData_Matchmake* MatchMake() const = 0;
    virtual const std::vector<RoomData_Visualization>& RemoteVisuals() const = 0;
    virtual bool IsRegisteredPlayer(const std::string& playerId) const = 0;
  };

  class RoomSessionData final : public IRoomSessionData {
   public:
    const RoomData_Matchmake* MatchMake() const override { return matchMake ? &*matchMake : nullptr; }
    const std::vector<RoomData_Visualization>& RemoteVisuals() const override { return remoteVisuals; }
    bool IsRegisteredPlayer(const std::string& playerId) const override;

    void RegisterPlayer(int32_t actorNumber, const std::string& playerId);
    std::optional<std::string> FindPlayerId(int32_t actorNumber) const;
    const RoomData_Visualization* FindRemoteVisuals(const std::string& playerId) const;
    // Forgets the actor: its id, its seat in the level start (and the session's), its announced racers.
    void ClearPlayer(int32_t actorNumber);

    std::optional<RoomData_Matchmake> matchMake;
    std::vector<RoomData_Visualization> remoteVisuals;
    std::map<int32_t, std::string> actorNumberToPlayerIdMap;
  };

  using SettingsSource = std::function<rooms::RoomConnectSettings()>;
  // The service the game speaks to and where it runs, for managers made after the call; none plugged
  // means no room can be reached.
  static void PlugService(rooms::RoomService* service, SettingsSource settings);
  // This manager's service (several clients share one process in tests).
  void UseService(rooms::RoomService* service, SettingsSource settings);
  bool HasService() const { return service != nullptr; }
  // Which level names a peer may start; by default the tracks of the logged-in static data.
  static void PlugTrackCheck(std::function<bool(const std::string&)> check) { trackCheck = std::move(check); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Properties.
  const IRoomSessionData* GetRoomSessionData() const { return roomSessionData.get(); }
  RoomState State() const { return state; }
  std::string NickName() const;
  bool IsMasterClient() const;
  const rooms::RoomInfo* CurrentRoom() const;
  // The current room's players in actor order; empty outside a room.
  Players PlayerList() const;
  const RoomData_PlayerInfo* LocalPlayerInfo() const { return localPlayerInfo ? &*localPlayerInfo : nullptr; }

  // RaceRoom.
  bool IsMultiplayerSession() const override;
  std::string SessionIdentifier() const override;
  int32_t ActorNumber() const override;
  int32_t MaxPlayers() const override;
  double Time() const override;
  float ReliableTimeDelta(double from, double to) const override { return GetReliableTimeDelta(from, to); }
  void Disconnect() override;

  // Operations.
  void Connect(std::optional<RoomData_PlayerInfo> playerInfo, std::function<void()> onConnected,
               std::function<void()> onConnectFailed);
  void StartMatchmaking(const answer::MatchmakingParams& params, CallbacksMatchmaking callbacks);
  void Debug_JoinDevRoom(CallbacksMatchmaking callbacks);
  // On the master: closes the room, draws the seats, seats the ghosts on free slots and raises the
  // level start to everyone. Once per matching run; a second call is ignored.
  void Master_StartLevel(const std::string& levelName, const std::function<void(const std::string&)>& onFail,
                         const SessionGhosts& ghosts);
  void RaiseVisualizationInstantiatedEvent(const RoomData_Visualization& data);
  // The race has set up its racers. When the room went away meanwhile, onDisconnected comes at once;
  // players who left before this call are reported to onPlayerLeft now.
  void ReportLevelLoaded(CallbacksLoading loading, CallbacksPlaying playing);
  // isLocalPlayer: this device's driver (a "lf" write); isLocalAI: a bot or ghost this device drives
  // (a "bf" write, on the master only).
  void ReportPlayerFinished(const std::string& playerId, bool isLocalPlayer, bool isLocalAI, float raceTime,
                            int32_t totalStars);

  static float GetReliableTimeDelta(double previousTime, double time);
  static bool TryReadCustomPlayerProperty(const rooms::RoomPlayer& player, std::string_view key, rooms::RoomValue& value);
  void WriteCustomPlayerProperty(std::string_view key, rooms::RoomValue value);
  void Master_WriteCustomRoomProperty(std::string_view key, rooms::RoomValue value);
  void ClearPlayerCustomProperties();

  // The development overlay's lines (development builds, room sessions only).
  void Debug_PushMessage(const std::string& message);
  void Debug_ClearMessage(float delay);
  const std::vector<std::string>& DebugLines() const { return debugLines; }
  Ref<RoomDebugOverlay> DebugOverlay() const { return debugCanvas; }

  // Encoders of the payload types this layer registers.
  static rooms::RoomBlob Blob(const RoomData_Matchmake& v) { return {v.TYPE_CODE, Room_Serialize(v)}; }
  static rooms::RoomBlob Blob(const RoomData_PlayerInfo& v) { return {v.TYPE_CODE, Room_Serialize(v)}; }
  static rooms::RoomBlob Blob(const RoomData_Result& v) { return {v.TYPE_CODE, Room_Serialize(v)}; }
  static rooms::RoomBlob Blob(const RoomData_Visualization& v) { return {v.TYPE_CODE, Room_Serialize(v)}; }
  // The payload as T, when it is a blob of T's type that reads.
  template <class T>
  static std::optional<T> Read(const rooms::RoomValue& value) {
    const auto* blob = std::get_if<rooms::RoomBlob>(&value);
    if (!blob || blob->type != T::TYPE_CODE) return std::nullopt;
    return Room_Deserialize<T>(blob->bytes);
  }

  // Car streams. A racer driven here takes a new view id (0 when none can be had); each racer's car
  // is bound to its view, so that what its owner sends reaches it and what it sends goes out there.
  int32_t AllocateViewId();
  void BindView(int32_t viewId, Ref<CarRoomStream> stream);

  // RoomTransport.
  double RoomTime() const override { return Time(); }
  double TransitSince(double sentAt) const override { return GetReliableTimeDelta(sentAt, Time()); }
  void Send(int32_t viewId, uint8_t typeCode, ByteView payload, double sentAt) override;

  // The seeded draw of the level start's seats; tests set it.
  Random& SeatRandom() { return random; }

 private:
  // RoomListener.
  void OnConnectedToMaster() override;
  void OnDisconnected(rooms::DisconnectCause cause) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(int16_t code, const std::string& message) override { MatchmakingFailed(code, message); }
  void OnJoinRandomFailed(int16_t code, const std::string& message) override { MatchmakingFailed(code, message); }
  void OnJoinRoomFailed(int16_t code, const std::string& message) override { MatchmakingFailed(code, message); }
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const rooms::RoomPlayer& player) override;
  void OnPlayerLeftRoom(const rooms::RoomPlayer& player) override;
  void OnPlayerPropertiesUpdate(const rooms::RoomPlayer& target, const rooms::RoomProperties& changed,
                                int32_t senderActor) override;
  void OnRoomPropertiesUpdate(const rooms::RoomProperties& changed, int32_t senderActor) override;
  void OnMasterClientSwitched(const rooms::RoomPlayer& newMaster) override;
  void OnEvent(uint8_t code, const std::vector<rooms::RoomValue>& payload, int32_t senderActor) override;
  void OnViewStream(int32_t viewId, int32_t ownerActor, double sentTime, std::span<const uint8_t> bytes) override;

  void OnLevelStartEvent(const std::vector<rooms::RoomValue>& payload, int32_t senderActor);
  // Whether an announced racer sits where the level start allows: a player on its actor's seat, a
  // bot on a seat no room player and no other bot holds.
  bool SeatFits(const RoomData_Visualization& data, int32_t senderActor) const;
  void OnAllLoadedEvent(const std::vector<rooms::RoomValue>& payload, int32_t senderActor);
  void OnVisualizationEvent(const std::vector<rooms::RoomValue>& payload, int32_t senderActor);
  void MatchmakingFailed(int16_t code, const std::string& message);
  void ShowDebugLines();
  void RoomChanged();
  void UpdateLoadingState();
  bool IsMasterActor(int32_t actor) const;
  bool KnownTrack(const std::string& levelName) const;

  static inline rooms::RoomService* pluggedService = nullptr;
  static inline SettingsSource pluggedSettings;
  rooms::RoomService* service = nullptr;
  SettingsSource connectSettings;
  static inline std::function<bool(const std::string&)> trackCheck;

  RoomState state = RoomState::A_Disconnected;
  std::optional<CallbacksConnecting> callbacksConnecting;
  std::optional<CallbacksMatchmaking> callbacksMatchmaking;
  std::optional<CallbacksLoading> callbacksLoading;
  std::optional<CallbacksPlaying> callbacksPlaying;
  std::unique_ptr<RoomSessionData> roomSessionData;
  std::optional<RoomData_PlayerInfo> localPlayerInfo;
  std::vector<std::string> debugLines;
  Ref<RoomDebugOverlay> debugCanvas;  // development builds only
  float debugClearAt = -1;  // real time of the pending overlay clear; -1 when none
  bool levelStartRaised = false;  // by this client in this matching run
  bool levelLoadedReported = false;
  std::vector<std::string> leftBeforeLoaded;  // racer ids of players who left while loading, unreported
  bool masterBeforeLoaded = false;  // became the master while loading, before anyone could be told
  std::map<int32_t, Ref<CarRoomStream>> views;
  Random random{0xD1CEu};
};

}  // namespace dravik
