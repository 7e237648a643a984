/*
 * Turns runs of track spline keys into pieces, keeps them in a static list, and splices them back
 * into splines. A piece goes from ConvertSelectionToPrefab through StorePrefab and SavePrefabsFile
 * to disk, and LoadPrefabsFile brings the list back. On insertion, Insert works out the piece's
 * points, exit rotation, modes and channel values from the untouched spline, then hands them to
 * InsertPrefab, which edits the spline's arrays. Both directions rely on the point layout: keys
 * sit at indices divisible by 3, with their handles directly before and after. The list, the
 * opened flag and the data folder are shared by the whole program.
 */
#include "simulation/authoring/track_pieces.h"

#include <algorithm>
#include <locale>
#include <stdexcept>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "platform/launch_options.h"

namespace dravik {

namespace {

constexpr std::string_view LOG = "TrackPieces";

// JSON records of the maths types, members "x", "y", "z" (and "w").
struct VectorRecord {
  float x = 0, y = 0, z = 0;
  void Describe(json::Fields& f) { f("x", x)("y", y)("z", z); }
  static VectorRecord Of(Vec3 v) { return {v.x, v.y, v.z}; }
  Vec3 Value() const { return {x, y, z}; }
};
struct QuatRecord {
  float x = 0, y = 0, z = 0, w = 1;
  void Describe(json::Fields& f) { f("x", x)("y", y)("z", z)("w", w); }
  static QuatRecord Of(Quat q) { return {q.x, q.y, q.z, q.w}; }
  // The Quat constructor takes w first, while the record and its JSON hold w last.
  Quat Value() const { return Quat{w, x, y, z}; }
};

bool IsMirrored(TrackRootPrefabs::InsertMethod m) {
  return m == TrackRootPrefabs::InsertMethod::RelativeMirrored || m == TrackRootPrefabs::InsertMethod::AbsoluteMirrored;
}

// Undoes the spline's own rotation, giving a heading in the frame in which its control points are
// stored.
Vec3 LocalDirection(const Spline& s, float t) { return Spline::DirectionOf(Inverse(s.Rotation()) * s.GetVelocity(t)); }

// A direction shorter than about 0.0001 (squared length 1e-8) has no usable heading and yields the
// identity instead of a degenerate look rotation.
Quat Heading(Vec3 direction) { return glm::dot(direction, direction) > 1e-8f ? LookRotation(direction, axis::UP) : IDENTITY; }

// Compares by the collation rules of the current global locale, so the order of the list can
// differ from plain byte order and between locales.
int Collate(const std::string& a, const std::string& b) {
  auto& c = std::use_facet<std::collate<char>>(std::locale());
  return c.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

const char* ModeName(int mode) {
  switch (mode) {
    case 0: return "Free";
    case 1: return "Aligned";
    case 2: return "Mirrored";
    default: return "Unknown";
  }
}

std::string Text(Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace

// Serves reading and writing alike: the records are filled from the members first so that writing
// has values to emit, and are copied back only when reading.
void TrackRootPrefabs::Prefab::Node::Describe(json::Fields& f) {
  auto l = VectorRecord::Of(leftTangent), k = VectorRecord::Of(key), r = VectorRecord::Of(rightTangent);
  f("leftTangent", l)("key", k)("rightTangent", r)("controlMode", controlMode)("metadataValues", metadataValues, json::Presence::Optional);
  if (f.IsReading()) {
    leftTangent = l.Value();
    key = k.Value();
    rightTangent = r.Value();
  }
}

std::string TrackRootPrefabs::Prefab::Node::ToString() const {
  std::string channels = metadataValues.empty() ? "none" : std::to_string(metadataValues.size());
  return "Key " + Text(key) + ", Left " + Text(leftTangent) + ", Right " + Text(rightTangent) + ", ControlMode (" +
         ModeName(controlMode) + ") Metadata Channel Count (" + channels + ")";
}

void TrackRootPrefabs::Prefab::Describe(json::Fields& f) {
  auto fw = QuatRecord::Of(forward), ex = QuatRecord::Of(exitDirection);
  f("name", name)("author", author)("forward", fw)("exitDirection", ex)("metadataChannels", metadataChannels, json::Presence::Optional)(
      "nodes", nodes, json::Presence::Optional);
  if (f.IsReading()) {
    forward = fw.Value();
    exitDirection = ex.Value();
  }
}

// Works on a sorted copy, so the order in which keys were picked does not matter. The piece gets
// no metadata channels; when it is inserted later, its nodes therefore take over the channel
// values of the key they replace.
std::optional<TrackRootPrefabs::Prefab> TrackRootPrefabs::ConvertSelectionToPrefab(const std::vector<int>& selection, const Spline& spline,
                                                                                   std::string prefabName, std::string authorName) {
  if (selection.empty()) throw std::invalid_argument("Selection is null");
  if (selection.size() < 2) {
    Log::Warning(LOG, "Less than (2) nodes in selection. Can't convert to prefab");
    return std::nullopt;
  }
  std::vector<int> keys = selection;
  std::sort(keys.begin(), keys.end());
  int count = spline.ControlPointCount();
  // With 7 control points the keys are 0, 3 and 6. A single index that is a handle or out of range
  // rejects the whole selection.
  for (int i : keys)
    if (i < 0 || i >= count || i % 3 != 0) {
      Log::Warning(LOG, "Selected point ({}) is not key point", i);
      return std::nullopt;
    }
  Quat first = Heading(spline.GetDirection(spline.GetRelativePoint(keys.front())));
  Quat last = Heading(spline.GetDirection(spline.GetRelativePoint(keys.back())));
  // Rotating each offset by the inverse of the first heading makes the stored shape independent of
  // where the piece was taken.
  Quat inverse = Inverse(first);
  Vec3 origin = spline.GetTransformedControlPoint(keys.front());
  Prefab piece;
  piece.name = std::move(prefabName);
  piece.author = std::move(authorName);
  for (int i : keys) {
    Vec3 key = spline.GetTransformedControlPoint(i);
    // The spline's first key has no point before it and its last none after it, so these tests
    // also keep the index in range.
    Vec3 left = i > 0 ? spline.GetTransformedControlPoint(i - 1) : key;
    Vec3 right = i + 1 < count ? spline.GetTransformedControlPoint(i + 1) : key;
    piece.nodes.push_back({inverse * (left - origin), inverse * (key - origin), inverse * (right - origin),
                           static_cast<int>(spline.GetControlPointMode(i)), {}});
  }
  piece.forward = first;
  // For a straight piece the two headings cancel and only the -90 degree turn remains.
  // InsertPrefab multiplies by +90 degrees to get the heading back, so the two must change
  // together.
  piece.exitDirection = inverse * last * AngleAxis(-90, axis::UP);
  return piece;
}

// Has to follow each change to a name, an author or the entries, since the list is expected in
// order at all times. Entries with equal author and name may swap places, as std::sort is not
// stable.
void TrackRootPrefabs::Sort() {
  if (!list) return;
  std::sort(list->prefabs.begin(), list->prefabs.end(), [](const Prefab& a, const Prefab& b) {
    int byAuthor = Collate(a.author, b.author);
    return byAuthor != 0 ? byAuthor < 0 : Collate(a.name, b.name) < 0;
  });
}

// Creates the list on first use. An entry with the same name and author is not replaced: both are
// kept, and PrefabExists can tell beforehand.
void TrackRootPrefabs::StorePrefab(Prefab prefab) {
  if (!list) list.emplace();
  list->prefabs.push_back(std::move(prefab));
  Sort();
}

// Removes all entries that match both name and author; when none does, the list stays as it is and
// nothing is reported.
void TrackRootPrefabs::DeletePrefab(const std::string& name, const std::string& author) {
  if (!list) throw std::invalid_argument("Prefabs list object is null");
  if (list->prefabs.empty()) throw std::invalid_argument("Prefabs list is null or empty");
  std::erase_if(list->prefabs, [&](const Prefab& p) { return p.name == name && p.author == author; });
  Sort();
}

void TrackRootPrefabs::RenamePrefab(const std::string& name, const std::string& author, const std::string& newName) {
  if (!list) throw std::invalid_argument("Prefabs list object is null");
  if (list->prefabs.empty()) throw std::invalid_argument("Prefabs list is null or empty");
  for (auto& p : list->prefabs)
    if (p.name == name && p.author == author) {
      p.name = newName;
      // Sorting moves the elements this loop is walking over, so the method must return right
      // after it.
      Sort();
      return;
    }
  Log::Warning(LOG, "Didn't find existing prefab ({}) to be renamed to ({})", name, newName);
}

bool TrackRootPrefabs::PrefabExists(const std::string& name, const std::string& author) {
  if (!list) return false;
  return std::any_of(list->prefabs.begin(), list->prefabs.end(), [&](const Prefab& p) { return p.name == name && p.author == author; });
}

// Points into the live list rather than at a copy. Storing, deleting, renaming or loading moves
// entries, and Clear destroys them, so the pointer should not be held across those calls.
const std::vector<TrackRootPrefabs::Prefab>* TrackRootPrefabs::Prefabs() {
  return list && !list->prefabs.empty() ? &list->prefabs : nullptr;
}

// Forgets the pieces in memory and the opened flag; the file on disk and the chosen data folder
// stay.
void TrackRootPrefabs::Clear() {
  list.reset();
  fileOpened = false;
}

// With no list this still yields a valid document holding an empty one.
std::string TrackRootPrefabs::Serialize() {
  PrefabsList empty;
  return json::ToJson(list ? *list : empty, true);
}

void TrackRootPrefabs::Deserialize(std::string_view text) {
  std::string error;
  auto parsed = json::Parse<PrefabsList>(text, false, &error);
  if (!parsed) throw std::runtime_error("Failed to deserialize prefabs list: " + error);
  // Assigned only after parsing has succeeded, which is what preserves the current list on bad
  // text.
  list = std::move(*parsed);
  Sort();
  Log::Info(LOG, "Loaded prefabs file with ({}) entries", list->prefabs.size());
}

void TrackRootPrefabs::SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }

std::filesystem::path TrackRootPrefabs::PrefabsFilePath() { return dataFolder.value_or(DefaultDataDir()) / PREFAB_FILE_NAME; }

bool TrackRootPrefabs::PrefabsFileExists() {
  std::error_code ec;
  // The error_code overload turns an inaccessible path into false instead of an exception.
  return std::filesystem::is_regular_file(PrefabsFilePath(), ec);
}

bool TrackRootPrefabs::SavePrefabsFile() {
  if (!list) throw std::invalid_argument("Prefabs list object is null");
  // An empty list is refused before the disk is touched, so deleting the last piece and then
  // saving throws and leaves the earlier file in place.
  if (list->prefabs.empty()) throw std::invalid_argument("Prefabs list is null or empty");
  auto path = PrefabsFilePath();
  std::error_code ec;
  // A failure here is not checked on its own; it shows up as the failed write below.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!files::WriteAtomic(path, Serialize())) {
    Log::Warning(LOG, "Failed to write the prefabs file {}", path.string());
    return false;
  }
  return true;
}

bool TrackRootPrefabs::LoadPrefabsFile() {
  if (!PrefabsFileExists()) {
    Log::Info(LOG, "Prefabs file does not exist");
    return false;
  }
  auto text = files::Read(PrefabsFilePath());
  if (!text) {
    Log::Warning(LOG, "Can't read the prefabs file {}", PrefabsFilePath().string());
    return false;
  }
  // Only the runtime_error that Deserialize throws for unusable text becomes a warning and false.
  try {
    Deserialize(*text);
  } catch (const std::runtime_error& e) {
    Log::Warning(LOG, "{}", e.what());
    return false;
  }
  fileOpened = true;
  return true;
}

// The absolute methods return the heading stored with the piece, which cancels the inverse applied
// at conversion and restores the original offsets. The relative ones use the spline's heading at
// the selected key.
Quat TrackRootPrefabs::GetForwardDirection(const Prefab& prefab, int selectedIndex, const Spline& spline, InsertMethod method) {
  if (method == InsertMethod::Absolute || method == InsertMethod::AbsoluteMirrored) return prefab.forward;
  return Heading(LocalDirection(spline, spline.GetRelativePoint(selectedIndex)));
}

Quat TrackRootPrefabs::GetExitDirection(const Prefab& prefab, int selectedIndex, const Spline& spline, InsertMethod method) {
  Quat e = prefab.exitDirection;
  if (IsMirrored(method)) {
    // The negated mirror image in x = 0 of where the exit sends +z. (A quarter turn to the right
    // sends it to +z itself and mirrors to a half turn, so that case is no exception.)
    Vec3 v = e * axis::FORWARD;
    // An exit turned 30 degrees is stored as -60 and becomes -120 here, which is -30 with the same
    // quarter turn. A straight piece points along x, so it comes out unchanged.
    e = Heading(Vec3{v.x, -v.y, -v.z});
  }
  return GetForwardDirection(prefab, selectedIndex, spline, method) * e;
}

// Returns left handle, key and right handle for each node in turn, as offsets from the key being
// replaced. InsertPrefab depends on this grouping by three.
std::vector<Vec3> TrackRootPrefabs::GetTransformedPoints(int selectedIndex, const Spline& spline, const Prefab& prefab,
                                                         InsertMethod method, bool retainSlope) {
  Quat r = GetForwardDirection(prefab, selectedIndex, spline, method);
  bool mirrored = IsMirrored(method);
  std::vector<Vec3> out;
  for (auto& node : prefab.nodes)
    for (Vec3 p : {node.leftTangent, node.key, node.rightTangent}) {
      float height = p.y;
      // Mirroring must come before the rotation, because it flips the piece across its own
      // direction of travel and not across the spline's x axis.
      if (mirrored) p.x = -p.x;
      p = r * p;
      // Restores the height from the piece's own frame, so a sloping heading at the key does not
      // tilt the piece's climbs and drops.
      if (retainSlope) p.y = height;
      out.push_back(p);
    }
  return out;
}

bool TrackRootPrefabs::Insert(int selectedIndex, Spline& spline, const Prefab& prefab, InsertMethod method, bool retainSlope) {
  if (selectedIndex < 0 || selectedIndex % 3 != 0 || selectedIndex >= spline.ControlPointCount()) {
    Log::Warning(LOG, "Selected point is not key point");
    return false;
  }
  if (prefab.nodes.empty()) return false;
  // Points and exit rotation both read the spline's heading at the key, so they are computed
  // before InsertPrefab changes it.
  auto points = GetTransformedPoints(selectedIndex, spline, prefab, method, retainSlope);
  Quat exit = GetExitDirection(prefab, selectedIndex, spline, method);
  std::vector<ControlPointMode> modes;
  modes.reserve(prefab.nodes.size());
  // The mode may come from a file, so it is forced into the three known values; a 7 becomes 2.
  for (auto& n : prefab.nodes) modes.push_back(static_cast<ControlPointMode>(std::clamp(n.controlMode, 0, 2)));
  std::vector<PieceChannel> channels;
  for (size_t c = 0; c < prefab.metadataChannels.size(); ++c) {
    PieceChannel ch{prefab.metadataChannels[c], {}};
    // A named channel with no value for a node gets 0 there, unlike a channel the piece does not
    // name.
    for (auto& n : prefab.nodes) ch.values.push_back(c < n.metadataValues.size() ? n.metadataValues[c] : 0);
    channels.push_back(std::move(ch));
  }
  InsertPrefab(spline, selectedIndex, points, exit, channels, modes);
  return true;
}

// Replaces one key by the piece's nodes. A spline of 7 points and a piece of 2 nodes give 10
// points wherever the key is: in the middle 3 go and 6 come, at either end 2 go and 5 come.
// Points, modes and channels are all changed by the same key count so that they stay aligned.
void TrackRootPrefabs::InsertPrefab(Spline& spline, int keyIndex, const std::vector<Vec3>& piece, Quat exitDirection,
                                    const std::vector<PieceChannel>& metadata, const std::vector<ControlPointMode>& pieceModes) {
  auto& p = spline.MutablePoints();
  int count = spline.ControlPointCount();
  if (keyIndex < 0 || keyIndex % 3 != 0 || keyIndex >= count || piece.empty() || piece.size() % 3 != 0) return;
  size_t nodes = piece.size() / 3;
  Vec3 key = p[static_cast<size_t>(keyIndex)];
  // The second point from the end is the last node's key.
  Vec3 lastOffset = piece[piece.size() - 2];
  bool atEnd = keyIndex == count - 1;
  size_t at;
  std::vector<Vec3> inserted(piece.begin(), piece.end());
  for (Vec3& q : inserted) q += key;
  if (!atEnd) {
    // The rest of the spline turns by the piece's change of heading about the key, so it leaves the
    // piece's last key the way it left the replaced key. (The stored exit rotation carries a quarter
    // turn about up; the heading it stands for is exit × 90 degrees.)
    Vec3 before = LocalDirection(spline, spline.GetRelativePoint(keyIndex));
    Vec3 after = exitDirection * AngleAxis(90, axis::UP) * axis::FORWARD;
    // Flattened so that the rest of the spline turns about up only and keeps its slopes.
    before.y = after.y = 0;
    Quat turn = IDENTITY;
    if (glm::dot(before, before) > 1e-8f && glm::dot(after, after) > 1e-8f)
      turn = AngleAxis(SignedAngle(before, after, axis::UP), axis::UP);
    // Runs before any erase, while indices still match the old layout, and uses the copied key
    // because p[keyIndex] is itself overwritten. With the key at z = 10, a last offset of 20 and
    // no turn, a point at 15 moves to 35, still 5 beyond the piece's last key.
    for (int i = std::max(0, keyIndex - 1); i < count; ++i) p[static_cast<size_t>(i)] = key + turn * (p[static_cast<size_t>(i)] - key) + lastOffset;
    if (keyIndex == 0) {
      // The first key owns only itself and its right handle, so the piece's first left handle is
      // dropped too.
      p.erase(p.begin(), p.begin() + 2);
      inserted.erase(inserted.begin());
      at = 0;
    } else {
      p.erase(p.begin() + keyIndex - 1, p.begin() + keyIndex + 2);
      at = static_cast<size_t>(keyIndex - 1);
    }
  } else {
    // The last key has no right handle, so the piece's final one is dropped; nothing follows that
    // would need moving.
    p.erase(p.begin() + keyIndex - 1, p.begin() + keyIndex + 1);
    inserted.pop_back();
    at = static_cast<size_t>(keyIndex - 1);
  }
  p.insert(p.begin() + static_cast<long>(at), inserted.begin(), inserted.end());

  size_t k = static_cast<size_t>(keyIndex / 3);
  auto& modes = spline.MutableModes();
  std::vector<ControlPointMode> m = pieceModes;
  // Nodes without a mode of their own inherit that of the replaced key, which is why it is read
  // before the erase below.
  m.resize(nodes, k < modes.size() ? modes[k] : ControlPointMode::Free);
  if (k < modes.size()) modes.erase(modes.begin() + static_cast<long>(k));
  modes.insert(modes.begin() + static_cast<long>(std::min(k, modes.size())), m.begin(), m.end());

  // One value per key in every channel: the piece's nodes take the piece's values where it names the
  // channel, else the value of the key they replace.
  for (auto& channel : spline.Channels()) {
    if (channel.values.empty()) continue;
    // A channel shorter than the key list lends its last value.
    size_t pos = std::min(k, channel.values.size() - 1);
    float replaced = channel.values[pos];
    std::vector<float> fill(nodes, replaced);
    for (auto& named : metadata)
      if (named.name == channel.name)
        for (size_t i = 0; i < nodes && i < named.values.size(); ++i) fill[i] = named.values[i];
    // For values 1, 2, 3, key 1 and a two-node piece that does not name the channel, the result is
    // 1, 2, 2, 3.
    if (k < channel.values.size()) channel.values.erase(channel.values.begin() + static_cast<long>(k));
    channel.values.insert(channel.values.begin() + static_cast<long>(std::min(k, channel.values.size())), fill.begin(), fill.end());
  }
  // Distances and approximated points derive from the control points, so they are refreshed once
  // all edits are done.
  spline.RecalculateSplineDistance();
  spline.ClearApproxPoints();
}

}  // namespace dravik
