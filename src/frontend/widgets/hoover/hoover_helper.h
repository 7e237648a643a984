// Watchers that notice gains: each takes a server record on every refresh, compares it with the value
// it last accounted for and queues the difference with the hoover. The first value is only taken
// (nothing flies for what the player already had); losses are taken over without a flight.
#pragma once

#include <string>
#include <vector>

#include "data/api/answers/progress.h"
#include "data/player/player_identity.h"
#include "engine/core/task.h"
#include "frontend/widgets/hoover/resource_hoover.h"
#include "online/refresh_handler.h"

namespace dravik {

template <class T>
class HooverHelper : public Component {
 public:
  bool Initialized() const { return initialized; }

  void OnEnable() override {
    if (started) return;
    started = true;
    StartTask(task_Register());
  }

  void OnValueRefreshed(const T* value) {
    if (!value) return;
    if (!initialized) {
      initialized = true;
      InitializeValue(*value);
      return;
    }
    OnValueChanged(*value);
  }

 protected:
  virtual void OnValueChanged(const T& value) = 0;
  virtual void InitializeValue(const T& value) = 0;
  virtual bool CanRegister() const { return true; }

  static void Queue(ResourceType type, std::string value) {
    if (auto hoover = ResourceHoover::Instance()) hoover->Activate(ResourceValue::Create(type, std::move(value)));
  }
  // Queues a positive difference; returns the new value to keep.
  static int64_t QueueGain(ResourceType type, int64_t displayed, int64_t now) {
    if (now - displayed > 0) Queue(type, std::to_string(now - displayed));
    return now;
  }

 private:
  Task task_Register() {
    co_await Until([] {
      auto connection = ConnectionManager::Instance();
      return connection && connection->IsModeSelected();
    });
    co_await Until([this] { return CanRegister(); });
    RefreshHandler::Create<T>(OwnerRef(), Bind(&HooverHelper::OnValueRefreshed));
  }

  bool initialized = false;
  bool started = false;
};

// Soft or hard currency.
class CurrencyHoover : public HooverHelper<PlayerIdentity> {
 public:
  explicit CurrencyHoover(ResourceType t = ResourceType::Undefined)
      : type(t == ResourceType::SoftCurrency || t == ResourceType::HardCurrency ? t : ResourceType::Undefined) {}
  ResourceType Type() const { return type; }

 protected:
  void InitializeValue(const PlayerIdentity& v) override { displayedValue = v.GetResourceCount(type); }
  void OnValueChanged(const PlayerIdentity& v) override {
    currentValue = v.GetResourceCount(type);
    displayedValue = QueueGain(type, displayedValue, currentValue);
  }

 private:
  ResourceType type;
  int64_t displayedValue = 0;
  int64_t currentValue = 0;
};

class ReputationPointHoover : public HooverHelper<PlayerIdentity> {
 protected:
  void InitializeValue(const PlayerIdentity& v) override { displayedValue = v.Reputation(); }
  void OnValueChanged(const PlayerIdentity& v) override {
    displayedValue = QueueGain(ResourceType::Reputation, displayedValue, v.Reputation());
  }

 private:
  int64_t displayedValue = 0;
};

// Garage tokens: a level-up counts the tokens that filled the old level plus the new balance.
class GarageTokenHoover : public HooverHelper<PlayerIdentity> {
 protected:
  void InitializeValue(const PlayerIdentity& v) override;
  void OnValueChanged(const PlayerIdentity& v) override;

 private:
  int32_t displayedValue = 0;
  int32_t displayedLevel = 0;
};

// Blueprints per car: a new car id flies its whole count.
class BlueprintHoover : public HooverHelper<PlayerIdentity> {
 protected:
  void InitializeValue(const PlayerIdentity& v) override { displayedValue = v.Blueprints(); }
  void OnValueChanged(const PlayerIdentity& v) override;

 private:
  std::vector<IdValue<int32_t>> displayedValue;
};

// League points of the player's row; watches only once the league is open to the player.
class LeaguePointHoover : public HooverHelper<answer::LeagueLeaderboard> {
 protected:
  void InitializeValue(const answer::LeagueLeaderboard& v) override { displayedValue = v.PlayerScore(); }
  void OnValueChanged(const answer::LeagueLeaderboard& v) override {
    displayedValue = QueueGain(ResourceType::VictoryPoint, displayedValue, v.PlayerScore());
  }
  bool CanRegister() const override;

 private:
  int64_t displayedValue = 0;
};

// Season points; an answer without the player's season state leaves the shown value alone.
class SeasonPointHoover : public HooverHelper<answer::SeasonWrapper> {
 protected:
  void InitializeValue(const answer::SeasonWrapper& v) override {
    if (v.seasonState) displayedValue = v.seasonState->currentScore;
  }
  void OnValueChanged(const answer::SeasonWrapper& v) override {
    if (v.seasonState) displayedValue = QueueGain(ResourceType::SeasonPoint, displayedValue, v.seasonState->currentScore);
  }

 private:
  int64_t displayedValue = 0;
};

// Import parts per kind (rarity, tier and stat): a gain flies as a part of that kind with the gained count.
class ImportPartHoover : public HooverHelper<PlayerIdentity> {
 protected:
  void InitializeValue(const PlayerIdentity& v) override { displayedValue = v.AvailableImportParts(); }
  void OnValueChanged(const PlayerIdentity& v) override;

 private:
  std::vector<DataImportPart> displayedValue;
};

// The watchers of every counter that gains fly into (both currencies, reputation, garage tokens,
// blueprints, import parts, league and season points), on one object made once and kept across scene
// loads, so that what a race brings is noticed while the race runs and flies on the way back.
Ref<Object> CreateHooverWatchers();

}  // namespace dravik
