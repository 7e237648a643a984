// The developer switches, as shared plain preferences, and the in-memory overrides of served gameplay
// values. Player builds never write them, so there they keep their defaults, which are the production
// behaviour: no drive line, drag steering at 1.5, no joystick, every car effect shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolbox/prefs/prefs_value.h"

namespace dravik::DebugValues {

inline constexpr const char* PREFS_BOTS_ENABLED = "BotsEnabled";
inline constexpr const char* PREFS_GHOSTS_ENABLED = "GhostsEnabled";
inline constexpr const char* PREFS_COLLIDERS_ENABLED = "CollidersEnabled";
inline constexpr const char* PREFS_SHOW_DRIVELINE = "ShowDriveline";
inline constexpr const char* PREFS_JOYSTICK_SENSITIVITY = "JoystickSensitivity";
inline constexpr const char* PREFS_DRAG_SENSITIVITY = "DragSensitivity";
inline constexpr const char* PREFS_DISABLE_PARTICLE = "DisableParticles";
inline constexpr const char* PREFS_DISABLE_FEEDBACK = "DisableControlFeedback";
inline constexpr const char* PREFS_DISABLE_PARTICLE_BOOST = "DisableParticlesBoost";
inline constexpr const char* PREFS_DISABLE_PARTICLE_NITRO = "DisableParticlesNitro";
inline constexpr const char* PREFS_DISABLE_PARTICLE_COLLECT = "DisableParticlesCollect";
inline constexpr const char* PREFS_DISABLE_PARTICLE_DOWNFORCE = "DisableParticlesDownforce";
inline constexpr const char* PREFS_DISABLE_PARTICLE_TIRES = "DisableParticlesTires";
inline constexpr const char* PREFS_DISABLE_PARTICLE_DRIFT = "DisableParticlesDrift";

// One shared object per switch: every reader sees the same cached value.
struct Switches {
  PrefsBool useBots{PREFS_BOTS_ENABLED, false};
  PrefsBool useGhosts{PREFS_GHOSTS_ENABLED, false};
  PrefsBool showColliders{PREFS_COLLIDERS_ENABLED, false};
  PrefsBool showDriveline{PREFS_SHOW_DRIVELINE, false};
  PrefsFloat joystickSensitivity{PREFS_JOYSTICK_SENSITIVITY, 0};
  PrefsFloat dragSensitivity{PREFS_DRAG_SENSITIVITY, 1.5f};
  PrefsBool disableParticles{PREFS_DISABLE_PARTICLE, false};
  PrefsBool disableFeedback{PREFS_DISABLE_FEEDBACK, false};
  PrefsBool disableParticlesBoost{PREFS_DISABLE_PARTICLE_BOOST, false};
  PrefsBool disableParticlesNitro{PREFS_DISABLE_PARTICLE_NITRO, false};
  PrefsBool disableParticlesCollect{PREFS_DISABLE_PARTICLE_COLLECT, false};
  PrefsBool disableParticlesDownforce{PREFS_DISABLE_PARTICLE_DOWNFORCE, false};
  PrefsBool disableParticlesTires{PREFS_DISABLE_PARTICLE_TIRES, false};
  PrefsBool disableParticlesDrift{PREFS_DISABLE_PARTICLE_DRIFT, false};
};
Switches& Get();

// The override stored for a gameplay-value field, or none. Only consulted with developer features on.
std::optional<float> Debug_GetValue(std::string_view field);
void Debug_SetValue(const std::string& field, float value);
// What a row editor does with typed text: a float (invariant form) or, failing that, the default is
// stored as the field's override and returned, to be shown back.
float Debug_SetValueFromText(const std::string& field, std::string_view text, float defaultValue);
// Empties the table (it lives in memory only and is empty at each start).
void Debug_ClearValues();

}  // namespace dravik::DebugValues
