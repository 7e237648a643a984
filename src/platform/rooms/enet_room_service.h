// The room service's client over the network: one datagram connection to the service, pumped by
// Service() on the main thread without ever waiting. Properties and events go on the reliable,
// ordered channel; view streams on the unreliable, sequenced one. The service's clock is estimated
// from its answers to pings, half the round trip added.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "engine/core/clock.h"
#include "engine/net/udp_host.h"
#include "platform/rooms/room_service.h"

namespace dravik::rooms {

class EnetRoomService final : public RoomService {
 public:
  static constexpr double PING_INTERVAL = 1.0;       // seconds
  static constexpr uint32_t TIMEOUT_MIN_MS = 3000;   // an unanswered reliable message after this...
  static constexpr uint32_t TIMEOUT_MAX_MS = 8000;   // ...and at the latest this ends the connection
  static constexpr int32_t VIEW_RANGE = 1000;        // view ids are actor * VIEW_RANGE + a number

  explicit EnetRoomService(const RealClock& clock);
  ~EnetRoomService() override;

  void Service() override;
  void SetListener(RoomListener* listener) override { this->listener = listener; }

  bool Connect(const RoomConnectSettings& settings) override;
  // Ends the connection at once; nothing is reported, as the caller asked for it.
  void Disconnect() override;
  bool IsConnected() const override { return phase == Phase::Connected; }
  std::string Region() const override { return IsConnected() ? settings.region : std::string(); }

  void SetNickName(const std::string& name) override { nickName = name; }
  std::string NickName() const override { return nickName; }

  bool JoinRandomOrCreateRoom(const RoomLobby& lobby, const std::string& filter, const RoomOptions& options) override;
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const RoomLobby& lobby) override;
  void LeaveRoom() override;

  const RoomInfo* CurrentRoom() const override { return room ? &*room : nullptr; }
  int32_t LocalActorNumber() const override { return room ? localActor : 0; }
  bool IsMasterClient() const override { return room && room->masterActor == localActor; }
  double ServerTime() const override;

  void SetLocalPlayerProperties(const RoomProperties& changes) override;
  void SetRoomProperties(const RoomProperties& changes) override;
  void SetRoomOpen(bool open) override;
  bool RaiseEvent(uint8_t code, const std::vector<RoomValue>& payload, const EventOptions& options) override;

  int32_t AllocateViewId() override;
  void SendViewStream(int32_t viewId, std::span<const uint8_t> bytes) override;
  std::optional<int32_t> ViewOwner(int32_t viewId) const override;

  // The latest round trip to the service, seconds.
  double RoundTrip() const { return roundTrip; }

 private:
  enum class Phase : uint8_t { Idle, Connecting, Greeting, Connected };
  struct Handler;
  friend struct Handler;

  bool Join(bool random, const std::string& name, const RoomLobby& lobby, const std::string& filter,
            const RoomOptions& options);
  bool SendReliable(const std::vector<uint8_t>& bytes);
  void Handle(std::span<const uint8_t> bytes);
  void Close();
  void Lost(DisconnectCause cause);
  void SendPing();
  double LocalMs() const { return clock.Now() * 1000.0; }

  const RealClock& clock;
  RoomListener* listener = nullptr;
  RoomConnectSettings settings;
  std::string nickName;
  Phase phase = Phase::Idle;
  std::unique_ptr<net::UdpHost> host;
  net::PeerId server = 0;
  uint64_t epoch = 0;  // moves on every connect and disconnect, so that delivery stops at once
  std::optional<DisconnectCause> refusal;
  bool joining = false;

  RoomProperties localProperties;  // the local player's, carried into the next room
  std::optional<RoomInfo> room;
  int32_t localActor = 0;
  int32_t nextView = 1;
  std::map<int32_t, int32_t> viewOwners;

  double nextPing = 0;
  double roundTrip = 0;
  std::optional<double> clockOffsetMs;  // service clock minus local clock
  std::deque<std::pair<double, double>> clockSamples;  // (round trip, offset), the latest few
};

// The room service the game uses: the network client.
std::unique_ptr<RoomService> CreateRoomService(const RealClock& clock);

}  // namespace dravik::rooms
