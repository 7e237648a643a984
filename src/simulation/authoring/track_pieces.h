// The track piece library: runs of keys of a track spline saved as named pieces with their author,
// and put back at any key of a track spline, turned to the spline's heading there or kept in their
// stored orientation, optionally mirrored. The pieces live in one list, sorted by author and name,
// written as one JSON file in the data folder. An authoring tool; nothing in a race uses it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "simulation/track/spline.h"
#include "toolbox/json_fields.h"

namespace dravik {

class TrackRootPrefabs {
 public:
  static constexpr std::string_view PREFAB_FILE_NAME = "TrackPieces.json";

  enum class InsertMethod : int { Relative = 0, RelativeMirrored = 1, Absolute = 2, AbsoluteMirrored = 3 };

  struct Prefab {
    struct Node {
      // Relative to the piece's first key, in the piece's frame (its first key heads along +z). A
      // handle the key does not have is stored equal to the key.
      Vec3 leftTangent{0}, key{0}, rightTangent{0};
      int controlMode = 0;  // ControlPointMode
      std::vector<float> metadataValues;  // one per name in the piece's metadataChannels

      void Describe(json::Fields& f);
      std::string ToString() const;
    };
    std::string name, author;
    Quat forward{IDENTITY};        // heading of the first key where the piece was taken
    Quat exitDirection{IDENTITY};  // the last key's heading relative to the first's, turned -90 degrees about up
    std::vector<std::string> metadataChannels;
    std::vector<Node> nodes;

    void Describe(json::Fields& f);
  };
  struct PrefabsList {
    std::vector<Prefab> prefabs;
    void Describe(json::Fields& f) { f("prefabs", prefabs); }
  };

  // A piece from key indices of a spline; none (with a warning) for fewer than two. Throws
  // std::invalid_argument for no selection.
  static std::optional<Prefab> ConvertSelectionToPrefab(const std::vector<int>& selection, const Spline& spline,
                                                        std::string prefabName, std::string authorName);

  // The list, kept sorted: by author, then by name.
  static void StorePrefab(Prefab prefab);
  // Throw std::invalid_argument when there is no list or it is empty.
  static void DeletePrefab(const std::string& name, const std::string& author);
  static void RenamePrefab(const std::string& name, const std::string& author, const std::string& newName);
  static bool PrefabExists(const std::string& name, const std::string& author);
  // The list, or none when it is missing or empty.
  static const std::vector<Prefab>* Prefabs();
  static void Clear();

  // The list as indented JSON, and back; Deserialize throws std::runtime_error for text that holds
  // no list, leaving the current list as it was.
  static std::string Serialize();
  static void Deserialize(std::string_view text);
  // The file in the data folder (set by the application; the default data folder otherwise).
  static void SetDataFolder(std::filesystem::path folder);
  static std::filesystem::path PrefabsFilePath();
  static bool PrefabsFileExists();
  static bool PrefabsFileOpened() { return fileOpened; }
  // False (with a warning, the list kept) when the file can't be written.
  static bool SavePrefabsFile();
  // False when there is no file or it can't be read; the list is kept then.
  static bool LoadPrefabsFile();

  // Puts a piece at a key of a track spline: the key is replaced by the piece's first node and the
  // rest of the spline follows its last, turned by the piece's change of heading. False (with a
  // warning) when the point is not a key.
  static bool Insert(int selectedIndex, Spline& spline, const Prefab& prefab, InsertMethod method, bool retainSlope);
  static Quat GetForwardDirection(const Prefab& prefab, int selectedIndex, const Spline& spline, InsertMethod method);
  static Quat GetExitDirection(const Prefab& prefab, int selectedIndex, const Spline& spline, InsertMethod method);
  static std::vector<Vec3> GetTransformedPoints(int selectedIndex, const Spline& spline, const Prefab& prefab,
                                                InsertMethod method, bool retainSlope);

  // The spline side of Insert: the piece's points (three per node, relative to the key), its exit
  // rotation, its channels and its modes.
  struct PieceChannel {
    std::string name;
    std::vector<float> values;
  };
  static void InsertPrefab(Spline& spline, int keyIndex, const std::vector<Vec3>& points, Quat exitDirection,
                           const std::vector<PieceChannel>& metadata, const std::vector<ControlPointMode>& modes);

 private:
  static void Sort();
  static inline std::optional<PrefabsList> list;
  static inline bool fileOpened = false;
  static inline std::optional<std::filesystem::path> dataFolder;
};

}  // namespace dravik
