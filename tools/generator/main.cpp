// dravik-content: turns the text in content/ into the sample content in the build folder, and writes
// the catalogue that the game loads it through. Files under content/generate/ describe what to make;
// every other file is copied as it is. The same input always gives the same bytes.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

#include "data/store/sample_game.h"
#include "engine/assets/catalogue.h"
#include "engine/core/files.h"
#include "engine/io/csv.h"
#include "tools/common/tool_main.h"
#include "tools/generator/drawings.h"
#include "tools/generator/drivers.h"
#include "tools/generator/films.h"
#include "tools/generator/kit/gltf_writer.h"
#include "tools/generator/kit/mesh.h"
#include "tools/generator/kit/picture.h"
#include "tools/generator/kit/sound.h"
#include "tools/generator/kit/sound_design.h"
#include "tools/generator/kit/texts.h"
#include "tools/generator/kit/video.h"
#include "tools/generator/letters.h"
#include "tools/generator/scenery.h"
#include "tools/generator/vehicles.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace dravik::kit {
namespace {

// The generate files are read with the JSON library itself, not the game's tree.
using Json = nlohmann::json;

// An absent key gives the fallback, but a key that is there and doesn't parse as a colour stops
// the build.
Color ColorOf(const Json& item, const char* key, Color fallback) {
  if (!item.contains(key)) return fallback;
  auto c = Color::Parse(item[key].get<std::string>());
  if (!c) throw std::runtime_error(std::string("bad colour in ") + key);
  return *c;
}

std::vector<std::string> Labels(const Json& item) {
  return item.contains("labels") ? item["labels"].get<std::vector<std::string>>() : std::vector<std::string>{};
}

// A picture turning about its upright axis, as a strip of frames side by side (left to right): each
// frame squeezes the face by the cosine of its turn, and the back half is a shade darker.
Image SpinStrip(const Image& face, int frames) {
  // Frame f fills the columns from f * width up to (f + 1) * width, so the strip cuts into equal
  // cells: 8 frames of a face 128 wide make a strip 1024 wide.
  Image strip(face.width * frames, face.height);
  // Edge on, the cosine nears 0 and the division by `squeeze` below would blow up. This floor
  // leaves a sliver of about 15 pixels on a face 128 wide.
  constexpr float THINNEST = 0.12f;
  for (int f = 0; f < frames; ++f) {
    // Frame f has turned by f / frames of a full circle, so the last one stops a step short of the
    // first and the strip can repeat. With 8 frames, f = 0 gives 1 (full face), f = 2 about 0
    // (edge on) and f = 4 gives -1 (the back at full width).
    float turn = std::cos(3.14159265f * 2 * static_cast<float>(f) / static_cast<float>(frames));
    float squeeze = std::max(std::abs(turn), THINNEST);
    // Only the shade tells the two halves apart: the squeeze takes the absolute value, so the back
    // is not mirrored.
    float shade = turn < 0 ? 0.78f : 1.0f;
    for (int y = 0; y < face.height; ++y)
      for (int x = 0; x < face.width; ++x) {
        float half = static_cast<float>(face.width) / 2;
        // Works back from the target pixel to its source column, which leaves no holes in the
        // face. At width 128 and squeeze 0.5, x = 32 looks up (32.5 - 64) / 0.5 + 64 = 1, while x
        // = 10 gives -43 and is skipped.
        float from = (static_cast<float>(x) + 0.5f - half) / squeeze + half;
        // Tested before the cast below, which would turn -0.5 into column 0. Skipped pixels stay
        // as the new image left them.
        if (from < 0 || from >= static_cast<float>(face.width)) continue;
        Color c = face.GetPixel(static_cast<int>(from), y);
        strip.SetPixel(f * face.width + x, y, {c.r * shade, c.g * shade, c.b * shade, c.a});
      }
  }
  return strip;
}

// Builds a sound item, levelled by its "rms" and "peak" (dBFS); none when the builder makes no sound.
std::optional<Sound> MakeSound(const std::string& builder, const Json& item, uint64_t seed) {
  Sound sound;
  float rms = item.value("rms", -20.0f), peak = item.value("peak", -3.0f);
  // The first four builders keep their own loudness unless the item gives an "rms"; a "peak" alone
  // changes nothing for them. Those from "ui" on are levelled in any case, with the defaults above
  // where the item is silent.
  bool level = true;
  if (builder == "click") {
    sound = Click();
    level = item.contains("rms");
  } else if (builder == "engine_loop") {
    sound = EngineLoop(item.value("rpm", 900.0f), item.value("seconds", 1.0f), seed);
    level = item.contains("rms");
  } else if (builder == "tone") {
    sound = Tone(item.value("seconds", 0.5f), item.value("hertz", 440.0f), item.value("decay", 4.0f));
    level = item.contains("rms");
  } else if (builder == "noise_burst") {
    sound = NoiseBurst(item.value("seconds", 0.3f), item.value("brightness", 0.5f), seed);
    level = item.contains("rms");
  } else if (builder == "ui") {
    // "kind" has no default, so an item without it throws here, as it does for "ambience" and
    // "environment".
    sound = UiSound(item.at("kind").get<std::string>(), item.value("pitch", 1.0f), seed);
  } else if (builder == "surface_loop") {
    sound = SurfaceLoop(item.value("seconds", 2.0f), item.value("brightness", 0.5f), item.value("grain", 0.3f),
                        item.value("tone", 0.0f), seed);
  } else if (builder == "impact") {
    sound = Impact(item.value("weight", 0.5f), item.value("material", std::string("hard")), seed);
  } else if (builder == "boost_loop") {
    sound = BoostLoop(item.value("seconds", 2.0f), seed);
  } else if (builder == "boost_ignite") {
    sound = BoostIgnite(seed);
  } else if (builder == "ambience") {
    sound = AmbienceBed(item.at("kind").get<std::string>(), item.value("seconds", 8.0f), seed);
  } else if (builder == "environment") {
    sound = EnvironmentLoop(item.at("kind").get<std::string>(), item.value("seconds", 8.0f), seed);
  } else if (builder == "bird") {
    sound = BirdCall(item.value("pitch", 1.0f), seed);
  } else if (builder == "song") {
    // Missing keys take the defaults of SongSpec itself, so a change there reaches the songs that
    // leave them out; only `minor` has its default written out here.
    SongSpec spec;
    spec.bpm = item.value("bpm", spec.bpm);
    spec.root = item.value("root", spec.root);
    spec.minor = item.value("minor", false);
    spec.chords = item.value("chords", spec.chords);
    spec.passes = item.value("passes", spec.passes);
    spec.drums = item.value("drums", spec.drums);
    spec.lead = item.value("lead", spec.lead);
    spec.seed = seed;
    sound = Song(spec);
  } else {
    // Not an error: an empty result tells Generate to go on to its remaining builders.
    return std::nullopt;
  }
  if (level) Level(sound, rms, peak);
  return sound;
}

// Builds one item of a generate file; returns its catalogue entries. A drawing's "shapes" may name a
// list in the file's "drawings", so that an icon and its banner share one scene.
std::vector<CatalogueEntry> Generate(const Json& item, const Json& doc, const fs::path& out) {
  // The address doubles as the output path without its extension, so it is checked before any
  // builder writes.
  auto address = item.at("address").get<std::string>();
  if (!IsValidAddress(address)) throw std::runtime_error("bad address \"" + address + "\"");
  auto builder = item.at("builder").get<std::string>();
  uint64_t seed = item.value("seed", 1ull);
  // The branch that matches fills in the path and the kind. Cars don't use this entry and build
  // their own.
  CatalogueEntry entry{address, "", AssetKind::Bytes, Labels(item)};

  // The one builder that can return several entries: each address that MakeCar reports becomes a
  // model with the item's labels.
  if (builder == "car") {
    std::vector<CatalogueEntry> made;
    for (auto& a : MakeCar(item.dump(), out)) made.push_back({a, a + ".gltf", AssetKind::Model, Labels(item)});
    return made;
  }
  if (builder == "wheel" || builder == "clothing" || builder == "driver_rig") {
    if (builder == "wheel")
      MakeWheel(item.dump(), out);
    else
      MakeDriverPart(item.dump(), out);
    entry.path = address + ".gltf";
    entry.kind = AssetKind::Model;
    return {entry};
  }
  if (builder == "drawing") {
    // A pointer, so that it can move from the item's own value to the shared list without copying
    // either. A name that "drawings" lacks throws from at().
    const Json* shapes = &item.at("shapes");
    if (shapes->is_string()) shapes = &doc.at("drawings").at(shapes->get<std::string>());
    entry.path = address + ".png";
    entry.kind = AssetKind::Picture;
    auto picture = Drawing(shapes->dump(), item.value("width", 128), item.value("height", 128), seed);
    // "width" is the width of one frame; the strip comes out `frames` times as wide.
    if (int frames = item.value("frames", 1); frames > 1) picture = SpinStrip(picture, frames);
    WritePng(out / entry.path, picture);
    return {entry};
  }

  if (builder == "film") {
    // One rate serves both the making of the frames and the encoder's timing, so the two can't
    // differ. EncodeTheora takes only even sizes, so an item's "width" and "height" must be even.
    int fps = item.value("fps", 12);
    entry.path = address + ".ogv";
    entry.kind = AssetKind::Video;
    // WriteTheora opens its file without making the folder, so the folder has to exist by then.
    fs::create_directories((out / entry.path).parent_path());
    WriteTheora(out / entry.path,
                IntroFilm(item.value("width", 270), item.value("height", 480), item.value("seconds", 5.0f), fps), fps);
    return {entry};
  }

  if (builder == "icon" || builder == "gradient") {
    int size = item.value("size", 128);
    Image image;
    if (builder == "gradient") {
      // A gradient may be oblong, with "size" standing in for a missing side, while icons are
      // drawn from "size" alone.
      image = Image(item.value("width", size), item.value("height", size));
      FillGradient(image, ColorOf(item, "bottom", Color::Black()), ColorOf(item, "top", Color::White()));
      if (item.contains("noise")) AddNoise(image, item["noise"].get<float>(), seed);
    } else {
      auto icon = item.at("icon").get<std::string>();
      if (icon == "coin")
        image = CoinIcon(size);
      else if (icon == "fuel")
        image = FuelIcon(size);
      else if (icon == "gem")
        image = GemIcon(size);
      else
        throw std::runtime_error("unknown icon \"" + icon + "\"");
      if (int frames = item.value("frames", 1); frames > 1) image = SpinStrip(image, frames);
    }
    entry.path = address + ".png";
    entry.kind = AssetKind::Picture;
    WritePng(out / entry.path, image);
    return {entry};
  }

  // Tried for any builder name not matched so far, so this must stay ahead of the final branch
  // that throws.
  if (auto sound = MakeSound(builder, item, seed)) {
    entry.path = address + ".ogg";
    entry.kind = AssetKind::Sound;
    WriteOgg(out / entry.path, *sound, item.value("quality", 0.4f), static_cast<int>(seed));
    return {entry};
  }

  if (builder == "letters") {
    // MakeLetters reads the address from the item's text and writes address + ".gltf" itself, so
    // the path recorded below must follow the same rule.
    MakeLetters(item.dump(), out);
    entry.path = address + ".gltf";
    entry.kind = AssetKind::Model;
    return {entry};
  }
  if (IsSceneryBuilder(builder)) {
    MakeScenery(item.dump(), out);
    entry.path = address + ".gltf";
    entry.kind = AssetKind::Model;
    return {entry};
  }

  // What remains are builders of a single mesh, which share the WriteGltf call at the end. No
  // branch follows them, so a name unknown here is an error.
  Mesh mesh;
  if (builder == "rock") {
    mesh = Rock(item.value("radius", 1.0f), seed, ColorOf(item, "color", Color::Rgb(0x8A8478)));
  } else if (builder == "box") {
    // A "size" list shorter than three throws from at(); numbers after the third are ignored.
    auto s = item.value("size", std::vector<float>{1, 1, 1});
    mesh = RoundedBox({s.at(0), s.at(1), s.at(2)}, item.value("radius", 0.0f), item.value("steps", 2),
                      ColorOf(item, "color", Color::White()));
  } else if (builder == "tree") {
    mesh = Tree(item.value("height", 5.0f), seed, ColorOf(item, "trunk", Color::Rgb(0x6B4A2E)),
                ColorOf(item, "leaves", Color::Rgb(0x3E8A3A)));
  } else if (builder == "terrain") {
    mesh = Terrain(item.value("size", 64.0f), item.value("cells", 32), item.value("height", 6.0f), seed,
                   ColorOf(item, "low", Color::Rgb(0x6E8B3D)), ColorOf(item, "high", Color::Rgb(0xA89A72)));
  } else {
    throw std::runtime_error("unknown builder \"" + builder + "\"");
  }
  entry.path = address + ".gltf";
  entry.kind = AssetKind::Model;
  WriteGltf(out / entry.path, mesh, fs::path(address).filename().string());
  return {entry};
}

// Judged by the extension alone, and its case counts: ".PNG" ends up as Bytes, as does any
// extension not listed.
AssetKind KindOfFile(const fs::path& path) {
  auto ext = path.extension().string();
  if (ext == ".json") return AssetKind::Json;
  if (ext == ".txt" || ext == ".csv" || ext == ".track" || ext == ".glsl" || ext == ".vert" || ext == ".frag") return AssetKind::Text;
  if (ext == ".png" || ext == ".jpg") return AssetKind::Picture;
  if (ext == ".gltf") return AssetKind::Model;
  if (ext == ".ogg" || ext == ".wav") return AssetKind::Sound;
  if (ext == ".ttf" || ext == ".otf") return AssetKind::Font;
  if (ext == ".ogv") return AssetKind::Video;
  return AssetKind::Bytes;
}

// Binary mode keeps line endings as they are in the file. A file that can't be opened reads as an
// empty string, which is why Run checks that the English table exists first.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Folders are listed in no fixed order, so the paths are sorted to make the order of work, and the
// first error met, the same on each run. A missing folder gives an empty list, so content without
// "generate" is accepted.
std::vector<fs::path> SortedFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  if (!fs::is_directory(folder)) return found;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The keys of a text table ("KEY,text" rows); a first row "key,..." is a header.
std::set<std::string> TextKeys(const fs::path& table) {
  std::ifstream in(table, std::ios::binary);
  // Without this check a missing table would read as empty text, and so as a table with no keys.
  if (!in) throw std::runtime_error("no English text table at " + table.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto rows = ParseCsv(text);
  if (!rows) throw std::runtime_error(table.filename().string() + ": " + rows.Error());
  std::set<std::string> keys;
  for (auto& row : *rows)
    if (!row.empty() && row[0] != "key") keys.insert(row[0]);
  return keys;
}

// Lists the texts a language lacks, which its players see in English: a count per language, then a
// line per key.
void ReportTextGaps(const fs::path& source, const std::map<std::string, std::vector<std::string>>& gaps) {
  // Run enters a language before it knows of any gap, so some lists may be empty and only the sum
  // tells whether to print. A key lacking in two languages counts twice.
  size_t total = 0;
  for (auto& [language, keys] : gaps) total += keys.size();
  if (total == 0) return;
  std::string counts;
  // Gives a summary such as "de 3, fr 1", leaving out languages without gaps.
  for (auto& [language, keys] : gaps)
    if (!keys.empty()) counts += (counts.empty() ? "" : ", ") + language + " " + std::to_string(keys.size());
  std::fprintf(stderr, "dravik-content: warning: %zu texts are not translated and show in English (%s):\n", total,
               counts.c_str());
  auto english = ReadText(source / "texts" / (std::string(SOURCE_LANGUAGE) + ".csv"));
  for (auto& line : DescribeTextGaps(english, gaps)) std::fprintf(stderr, "  %s\n", line.c_str());
}

// Refuses a sample game whose ids or text keys do not resolve; unresolved art addresses are listed,
// and refused too once the art is required.
void CheckSample(const fs::path& source, const AssetCatalogue& catalogue, bool requireArt) {
  std::string error;
  auto game = SampleGame::Read(source / "data", &error);
  if (!game) throw std::runtime_error("sample game: " + error);
  auto english = TextKeys(source / "texts" / "en.csv");
  // Holds just those addresses of the sample game that the catalogue can find, so the catalogue
  // must be complete before this function is called.
  std::set<std::string> addresses;
  for (auto& address : SampleAddresses(*game))
    if (catalogue.Find(address)) addresses.insert(address);
  auto check = CheckSampleGame(*game, &english, &addresses, requireArt);
  if (!check.warnings.empty())
    std::fprintf(stderr, "dravik-content: warning: %zu art addresses of the sample game do not resolve yet:\n",
                 check.warnings.size());
  // Printed before the errors are thrown, so a failed build still shows its warnings.
  for (auto& w : check.warnings) std::fprintf(stderr, "  %s\n", w.c_str());
  if (check.errors.empty()) return;
  // Gathers the errors into one message, so that a single run shows them all.
  std::string all = "the sample game does not hold together:";
  for (auto& e : check.errors) all += "\n  " + e;
  throw std::runtime_error(all);
}

// Generated items come first, then the copied files, then the checks that need the full catalogue.
// catalogue.json is written last, so a run that throws on the way doesn't replace the one from an
// earlier build.
int Run(const fs::path& source, const fs::path& out, bool requireArt) {
  if (!fs::is_directory(source)) throw std::runtime_error("no content folder at " + source.string());
  fs::create_directories(out);
  AssetCatalogue catalogue;
  // Generated and copied assets share one set of addresses, and an address has no extension: a
  // copied icons/coin.png clashes with a generated "icons/coin".
  auto add = [&](CatalogueEntry entry) {
    if (catalogue.Find(entry.address)) throw std::runtime_error("address \"" + entry.address + "\" is made twice");
    catalogue.Add(std::move(entry));
  };

  for (const auto& spec : SortedFiles(source / "generate")) {
    if (spec.extension() != ".json") continue;
    std::ifstream in(spec);
    // With exceptions turned off, a syntax error gives a discarded value, so the next line can
    // report it with the file's path.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("items")) throw std::runtime_error(spec.string() + ": not a generate file");
    for (const auto& item : doc["items"]) {
      try {
        for (auto& entry : Generate(item, doc, out)) add(std::move(entry));
      } catch (const std::exception& e) {
        // Builders don't know which file an item came from, so its name is put in front here. This
        // also covers an address that `add` finds taken.
        throw std::runtime_error(spec.filename().string() + ": " + e.what());
      }
    }
  }

  std::map<std::string, std::vector<std::string>> textGaps;  // language: the keys English fills in
  for (const auto& file : SortedFiles(source)) {
    auto relative = fs::relative(file, source);
    // Generate files are input only and were handled above. The dot test looks at the file's own
    // name, not at its folders.
    if (*relative.begin() == "generate" || relative.filename().string().starts_with(".")) continue;
    // texts/de.csv gets the address "texts/de", with forward slashes on any platform. Only the
    // last extension is dropped.
    auto address = (relative.parent_path() / relative.stem()).generic_string();
    if (!IsValidAddress(address))
      throw std::runtime_error(relative.string() + ": the file name is not a valid address");
    fs::create_directories((out / relative).parent_path());
    // Language tables are merged with English; the English table itself is copied like other
    // files.
    bool textTable = *relative.begin() == "texts" && file.extension() == ".csv" &&
                     file.stem() != std::string(SOURCE_LANGUAGE);
    if (textTable) {
      auto english = file.parent_path() / (std::string(SOURCE_LANGUAGE) + ".csv");
      if (!fs::exists(english)) throw std::runtime_error(relative.string() + ": no English table beside it");
      // Taking the reference creates the language's entry even when no gap turns up.
      auto& filled = textGaps[file.stem().string()];
      // The merged text is built before WriteAtomic is entered, so a faulty table throws with
      // nothing written for it.
      if (!files::WriteAtomic(out / relative,
                              FillTextGaps(ReadText(english), ReadText(file), file.stem().string(), &filled)))
        throw std::runtime_error("cannot write " + relative.string());
    } else {
      // Without this option a second build into the same folder would fail on the first file
      // already there.
      fs::copy_file(file, out / relative, fs::copy_options::overwrite_existing);
    }
    // The top folder's name becomes the label, so texts/de.csv is labelled "texts".
    add({address, relative.generic_string(), KindOfFile(file), {relative.begin()->string()}});
  }

  // Comes before the sample check, which may throw, so the gaps are listed either way.
  ReportTextGaps(source, textGaps);
  CheckSample(source, catalogue, requireArt);
  if (!files::WriteAtomic(out / "catalogue.json", catalogue.ToJson()))
    throw std::runtime_error("cannot write the catalogue");
  std::printf("dravik-content: %zu assets in %s\n", catalogue.Size(), out.string().c_str());
  return 0;
}

}  // namespace
}  // namespace dravik::kit

static int Main(int argc, char** argv) {
  CLI::App app("Makes the sample content and its catalogue from the text in content/.");
  std::string source, out;
  bool requireArt = false;
  app.add_option("--source", source, "the content folder")->required();
  app.add_option("--out", out, "where to write the content and catalogue.json")->required();
  app.add_flag("--require-art", requireArt, "refuse sample data whose art addresses do not resolve");
  // On bad arguments or a call for help this macro returns from Main with CLI11's exit code, so
  // Run starts only once both folders are given.
  CLI11_PARSE(app, argc, argv);
  return dravik::kit::Run(source, out, requireArt);
}

int main(int argc, char** argv) { return dravik::tools::RunToolMain("dravik-content", Main, argc, argv); }
