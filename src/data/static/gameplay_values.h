// The served driving tuning, and the graphics presets per device. Every tuning getter goes through
// Read, so that development builds can override a value by its field name.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "toolbox/json_fields.h"

namespace dravik {

// Holds the tuning numbers as plain fields beside getters that may replace them. Reading a field
// directly gives the stored number, while its getter consults the override source first, so code
// that should follow overrides must use the getter. The source is shared by all instances.
struct DataBaseGameplayValues {
  // A graphics quality and frame-rate preset, by the names of the settings' values ("High", "Default").
  struct GraphicsPreset {
    // Both are kept as text and are not checked here against the settings' values.
    std::string quality;
    std::string fps;

    // Quality "High" with fps "Default" gives "High/Default".
    std::string ToString() const { return quality + "/" + fps; }
    void Describe(json::Fields& f) { f("quality", quality)("fps", fps); }
  };

  // Both lookups return a copy of the preset, or no value when the device is not listed, which
  // leaves the choice of a fallback to the caller.
  struct DevicePresets {
    // Keys stay as written and are normalised only during a lookup. If two keys differ only in
    // case or blanks, the first in the map's sorted order wins.
    std::map<std::string, GraphicsPreset> androidGPUs;  // by GPU name
    std::map<std::string, GraphicsPreset> iOSModels;    // by model name

    // The preset of the first GPU key equal to the name, both lower-cased without blanks.
    std::optional<GraphicsPreset> GetAndroidPreset(std::string_view gpuName) const;
    // The preset stored under exactly that model name.
    std::optional<GraphicsPreset> GetiOSPreset(const std::string& modelName) const;

    void Describe(json::Fields& f) { f("androidGPUs", androidGPUs)("iOSModels", iOSModels); }
  };

  // A second group of tuning values. Its getters can call the enclosing struct's Read unqualified,
  // because Read is static and a nested type sees the names of the type around it.
  struct StaticValues {
    float perfectStartNitro = 0, nitroGainStraight = 0, airSteering = 0, airSteerLerpSpeed = 0,
          cornerNoDriftSpeedLoss = 0, nitroDriftFactor = 0, nitroDriftGain = 0, cornerGravityModifier = 0,
          counterCornerTilts = 0, laneDrift = 0, mudDampingBoostModifier = 0, airDampingModifier = 0,
          minScanDistance = 0, maxScanDistance = 0;

    // The text given to Read is the key an override source sees, and it carries no group name. A
    // field added here with the same name as one in the outer struct would share its override.
    float PerfectStartNitro() const { return Read("perfectStartNitro", perfectStartNitro); }
    float NitroGainStraight() const { return Read("nitroGainStraight", nitroGainStraight); }
    float AirSteering() const { return Read("airSteering", airSteering); }
    float AirSteerLerpSpeed() const { return Read("airSteerLerpSpeed", airSteerLerpSpeed); }
    float CornerNoDriftSpeedLoss() const { return Read("cornerNoDriftSpeedLoss", cornerNoDriftSpeedLoss); }
    float NitroDriftFactor() const { return Read("nitroDriftFactor", nitroDriftFactor); }
    float NitroDriftGain() const { return Read("nitroDriftGain", nitroDriftGain); }
    float CornerGravityModifier() const { return Read("cornerGravityModifier", cornerGravityModifier); }
    float CounterCornerTilts() const { return Read("counterCornerTilts", counterCornerTilts); }
    float LaneDrift() const { return Read("laneDrift", laneDrift); }
    float MudDampingBoostModifier() const { return Read("mudDampingBoostModifier", mudDampingBoostModifier); }
    float AirDampingModifier() const { return Read("airDampingModifier", airDampingModifier); }
    // The two distances are read independently: overriding one leaves the other as stored.
    float MinScanDistance() const { return Read("minScanDistance", minScanDistance); }
    float MaxScanDistance() const { return Read("maxScanDistance", maxScanDistance); }

    // A new value needs its field, a getter that passes the right name to Read, and a key here. A
    // name mistyped in the getter still compiles, but the override would then go by the wrong
    // name.
    void Describe(json::Fields& f) {
      f("perfectStartNitro", perfectStartNitro)("nitroGainStraight", nitroGainStraight)("airSteering", airSteering)(
          "airSteerLerpSpeed", airSteerLerpSpeed)("cornerNoDriftSpeedLoss", cornerNoDriftSpeedLoss)(
          "nitroDriftFactor", nitroDriftFactor)("nitroDriftGain", nitroDriftGain)(
          "cornerGravityModifier", cornerGravityModifier)("counterCornerTilts", counterCornerTilts)(
          "laneDrift", laneDrift)("mudDampingBoostModifier", mudDampingBoostModifier)(
          "airDampingModifier", airDampingModifier)("minScanDistance", minScanDistance)(
          "maxScanDistance", maxScanDistance);
    }
  };

  // These camera values have no getters and are read straight from the fields, so the override
  // source does not affect them.
  struct VisualValues {
    float cameraAirYVelocityLookDown = 0, cameraAirFraming = 0, cameraVelocityBlend = 0, cameraLaneBlend = 0,
          cameraSmoothing = 0, cameraLookAtDistance = 0;

    void Describe(json::Fields& f) {
      f("cameraAirYVelocityLookDown", cameraAirYVelocityLookDown)("cameraAirFraming", cameraAirFraming)(
          "cameraVelocityBlend", cameraVelocityBlend)("cameraLaneBlend", cameraLaneBlend)(
          "cameraSmoothing", cameraSmoothing)("cameraLookAtDistance", cameraLookAtDistance);
    }
  };

  StaticValues staticValues;
  VisualValues visualValues;
  DevicePresets devicePresets;
  // The zeros are only initial values and are not treated as "unset": a getter returns 0 as it
  // would any other stored number.
  float maxSpeed = 0, acceleration = 0, downforce = 0, steering = 0, maxNitro = 0, boostModifier = 0,
        nitroModifier = 0, nitroGainLanding = 0, sidewaysSuppressDrift = 0, sidewaysSuppress = 0, mudDamping = 0,
        driftCornerDrag = 0;

  // Each call asks the source again, so a changed override shows at the next read without
  // reloading the data. A result kept by the caller does not follow it.
  float MaxSpeed() const { return Read("maxSpeed", maxSpeed); }
  float Acceleration() const { return Read("acceleration", acceleration); }
  float Downforce() const { return Read("downforce", downforce); }
  float Steering() const { return Read("steering", steering); }
  float MaxNitro() const { return Read("maxNitro", maxNitro); }
  float BoostModifier() const { return Read("boostModifier", boostModifier); }
  float NitroModifier() const { return Read("nitroModifier", nitroModifier); }
  float NitroGainLanding() const { return Read("nitroGainLanding", nitroGainLanding); }
  float SidewaysSuppressDrift() const { return Read("sidewaysSuppressDrift", sidewaysSuppressDrift); }
  // This name is a prefix of "sidewaysSuppressDrift", so an override source must compare whole
  // names to keep the two values apart.
  float SidewaysSuppress() const { return Read("sidewaysSuppress", sidewaysSuppress); }
  float MudDamping() const { return Read("mudDamping", mudDamping); }
  float DriftCornerDrag() const { return Read("driftCornerDrag", driftCornerDrag); }

  // Development builds plug in their debug menu here; without a source every value reads as stored.
  using OverrideSource = std::function<std::optional<float>(std::string_view fieldName)>;
  // Replaces the previous source for all instances; passing an empty function turns overriding
  // off.
  static void SetOverrideSource(OverrideSource source);
  // Returns the source's number when it supplies one, otherwise the value passed in. For
  // "maxSpeed" with 60 stored, a source answering 80 gives 80 and one answering nullopt gives 60.
  static float Read(std::string_view fieldName, float value);

  // Lists the fields themselves and not the getters, so an active override does not enter the
  // described data.
  void Describe(json::Fields& f) {
    f("staticValues", staticValues)("visualValues", visualValues)("devicePresets", devicePresets)("maxSpeed", maxSpeed)(
        "acceleration", acceleration)("downforce", downforce)("steering", steering)("maxNitro", maxNitro)(
        "boostModifier", boostModifier)("nitroModifier", nitroModifier)("nitroGainLanding", nitroGainLanding)(
        "sidewaysSuppressDrift", sidewaysSuppressDrift)("sidewaysSuppress", sidewaysSuppress)(
        "mudDamping", mudDamping)("driftCornerDrag", driftCornerDrag);
  }
};

}  // namespace dravik
