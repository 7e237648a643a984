// Graphics detail: the player's quality choice becomes a detail level (Low without shadows, Medium,
// the rest High) that the renderer applies and that scene parts (foliage, effects) follow through
// listeners, told on every change and after every scene load.
#pragma once

#include <functional>
#include <vector>

#include "toolbox/core/singleton.h"
#include "toolbox/settings/settings.h"

namespace dravik {

enum class DetailLevel { Undefined = 0, Low = 1, MediumLow = 2, Medium = 3, MediumHigh = 4, High = 5 };

class IDetailChangeListener {
 public:
  virtual ~IDetailChangeListener() = default;
  virtual void OnGraphicsDetailChanged(DetailLevel level) = 0;
};

// What the renderer is asked for.
struct RenderDetail {
  DetailLevel level = DetailLevel::Undefined;
  bool shadows = true;
  bool closeupShadows = false;  // the sharper shadow set of close views, at High only
  // Level-of-detail distances are multiplied by it: at Low coarse copies of far things come nearer.
  float lodBias = 1;
};

class GraphicsDetailManager : public Singleton<GraphicsDetailManager> {
 public:
  static DetailLevel LevelFor(Settings::Quality quality);

  static void AddChangeListener(IDetailChangeListener* listener);
  static void RemoveChangeListener(IDetailChangeListener* listener);
  // Undefined without a manager.
  static DetailLevel CurrentDetailLevel();
  // The renderer's side; it gets the detail at once and on every change.
  static void PlugRenderer(std::function<void(const RenderDetail&)> apply);

  // Sets the level from the quality and tells the renderer and every listener, in registration order.
  void SetQuality(Settings::Quality quality);
  // At High only: the renderer switches to or from the close-up shadow set, and hears it again when
  // asked for the set while it is on, so that lights given shadows since join it. No listener is told.
  // The wish is kept, so that choosing High later in the same view switches to the set.
  void SetCloseupShadows(bool on);
  const RenderDetail& Detail() const { return detail; }

  void Awake() override;

 private:
  void Notify();
  RenderDetail detail;
  bool closeupWanted = false;
  static inline std::vector<IDetailChangeListener*> listeners;
  static inline std::function<void(const RenderDetail&)> renderer;
};

}  // namespace dravik
