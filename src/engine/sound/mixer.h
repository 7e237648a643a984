// The mixer: a tree of groups with levels in dB under "Master", exposed parameters that the game's
// settings set by name (they override snapshots), and snapshots (named sets of group levels) blended
// over real seconds. One reverb, shared by every source that does not bypass it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

// At or below this level a group is silent.
inline constexpr float SILENT_DB = -80.0f;
float DbToGain(float db);
float GainToDb(float gain);

struct ReverbSettings {
  bool enabled = false;
  float decaySeconds = 1.5f;
  float wetGain = 0.3f;  // 0..1
  float density = 1.0f;  // 0..1
};

class Mixer {
 public:
  static constexpr std::string_view MASTER = "Master";

  Mixer();

  // Declares a group under a parent; its declared level is what snapshots that omit it return to.
  void AddGroup(std::string name, std::string_view parent = MASTER, float levelDb = 0);
  bool HasGroup(std::string_view name) const;
  // The group's own level now, in dB: an exposed parameter's value if set, else the snapshot level.
  float Level(std::string_view group) const;
  // Sets the group's own level at once; the next snapshot transition replaces it.
  void SetLevel(std::string_view group, float db);
  // Linear gain of the group and all its ancestors; an unknown group (or "") reads as Master.
  float Gain(std::string_view group) const;

  // A parameter the game sets by name ("MusicVolume") that controls one group's level.
  void ExposeParameter(std::string parameter, std::string_view group);
  void SetParameter(std::string_view parameter, float db);
  std::optional<float> Parameter(std::string_view parameter) const;
  void ClearParameter(std::string_view parameter);

  // A snapshot lists levels by group; groups it leaves out go back to their declared level.
  void AddSnapshot(std::string name, std::map<std::string, float> levelsDb);
  bool HasSnapshot(std::string_view name) const { return snapshots.find(name) != snapshots.end(); }
  // Blends from the present levels to the snapshot's over real seconds (0: at once).
  void TransitionTo(std::string_view snapshot, float seconds);
  const std::string& CurrentSnapshot() const { return current; }
  bool Transitioning() const { return blendLength > 0 && blendElapsed < blendLength; }

  void SetReverb(ReverbSettings settings);
  const ReverbSettings& Reverb() const { return reverb; }
  uint64_t ReverbVersion() const { return reverbVersion; }

  // Advances a snapshot blend; the sound system calls it each frame with real seconds.
  void Update(float realSeconds);

 private:
  struct Group {
    std::string name;
    int parent;  // -1 for Master
    float declaredDb;
    float levelDb;
    float fromDb;
    float toDb;
  };
  int Index(std::string_view name) const;
  int Checked(std::string_view name) const;

  std::vector<Group> groups;
  std::map<std::string, std::map<std::string, float>, std::less<>> snapshots;
  struct Exposed {
    int group;
    std::optional<float> value;
  };
  std::map<std::string, Exposed, std::less<>> parameters;
  std::string current;
  float blendLength = 0;
  float blendElapsed = 0;
  ReverbSettings reverb;
  uint64_t reverbVersion = 0;
};

}  // namespace dravik
