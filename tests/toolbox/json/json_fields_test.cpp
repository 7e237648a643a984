/*
 * Exercises the JSON layer, in which a record lists its fields once in Describe and that list
 * serves both writing and reading. Car holds one field of nearly every supported kind, and
 * SampleCar is compared with a stored fixture so that the written form cannot change unnoticed.
 * Strict reading insists on the required fields, while lenient reading keeps defaults for missing
 * ones. The remaining tests pin down how empty values are written and which error text, with its
 * path, a wrong value gives.
 */
#include "toolbox/json_fields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"

namespace dravik {
namespace {

// The order matters: C is 0, B is 1 and A is 2, and a tier may also be read from its number.
enum class Tier { C, B, A };

}  // namespace

// A specialization must stand in a namespace that encloses the template, which an unnamed one does
// not; hence the unnamed namespace is closed above and opened again below.
template <>
struct json::EnumStrings<Tier> {
  static constexpr std::pair<Tier, std::string_view> TABLE[] = {
      {Tier::C, "TIER_C"}, {Tier::B, "TIER_B"}, {Tier::A, "TIER_A"}};
};

namespace {

using json::Presence;

struct Stats {
  float speed = 0;
  float grip = 0;
  void Describe(json::Fields& f) { f("speed", speed)("grip", grip); }
};

struct Car {
  std::string id;
  Tier tier = Tier::C;
  int32_t level = 0;
  int64_t odometer = 0;
  double mass = 0;
  Stats stats;
  std::vector<Stats> upgrades;
  std::map<std::string, std::string> paint;
  std::vector<std::string> tags;
  std::vector<std::string> unlockedBy;  // optional: left out while empty
  std::string nickname;
  std::optional<int64_t> bestLapMillis;
  std::optional<Stats> tuned;  // left out while none
  bool favourite = false;
  int32_t viewCount = 0;  // local only
  Json extra;

  // The order of the calls is the order of members in the text, and also the order in which
  // missing fields are found. A plain field is required in strict reading. Optional ones may be
  // missing and are left out while empty, Omitted ones are not written, and a std::optional
  // behaves as optional without being marked.
  void Describe(json::Fields& f) {
    f("id", id)("tier", tier)("level", level)("odometer", odometer)("mass", mass)("stats", stats)("upgrades", upgrades)(
        "paint", paint)("tags", tags)("unlockedBy", unlockedBy, Presence::Optional)("nickname", nickname)(
        "bestLapMillis", bestLapMillis)("tuned", tuned)("favourite", favourite)(
        "viewCount", viewCount, Presence::Omitted)("extra", extra, Presence::Optional);
  }
};

std::string Fixture() {
  auto text = files::Read(std::filesystem::path(DRAVIK_TESTS_DIR) / "toolbox/json" / "wire_form.json");
  // ASSERT cannot be used in a function that returns a value, so a missing file is recorded here
  // and the empty text then fails in the caller.
  EXPECT_TRUE(text) << "fixture missing";
  return text.value_or("");
}

Car SampleCar() {
  Car car;
  car.id = "CAR_BUGGY_01";
  car.tier = Tier::C;
  car.level = 3;
  // Too large for 32 bits, so a field cut down to int32 would show.
  car.odometer = 12345678901;
  car.mass = 25.5;
  // 0.1f has no exact binary form, which makes it a good check that a float comes back from text
  // unchanged.
  car.stats = {0.1f, 2};
  car.upgrades = {{1, 0.25f}};
  // The map sorts its keys, so BODY comes before RIM despite the order here.
  car.paint = {{"RIM", ""}, {"BODY", "#ff7000"}};
  car.tags = {"starter"};
  car.nickname = "Dusty";
  car.bestLapMillis = 61250;
  car.favourite = true;
  car.viewCount = 7;
  car.extra = *Json::Parse(R"({"kept":[1,"as is"]})");
  return car;
}

TEST(JsonFields, WritesTheWireFormOfTheFixture) {
  Car car = SampleCar();
  // The fixture file ends with a line break, which the writer does not add.
  EXPECT_EQ(json::ToJson(car, true) + "\n", Fixture());
  // Read back strictly: the same record, except the field that never travels.
  std::string error;
  auto back = json::Parse<Car>(Fixture(), true, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->viewCount, 0);
  back->viewCount = 7;
  // Car has no equality operator, so the two records are compared through their text.
  EXPECT_EQ(json::ToJson(*back), json::ToJson(car));
  EXPECT_EQ(back->stats.speed, 0.1f);
  EXPECT_EQ(back->paint.at("BODY"), "#ff7000");
}

TEST(JsonFields, NoneAndEmptyValues) {
  Car car;  // empty lists, no optionals, an empty string
  EXPECT_EQ(json::ToJson(car),
            R"({"id":"","tier":"TIER_C","level":0,"odometer":0,"mass":0.0,"stats":{"speed":0.0,"grip":0.0},)"
            R"("upgrades":[],"paint":{},"tags":[],"nickname":"","favourite":false})");
  // With allowNullFields every empty list and map is left out too.
  EXPECT_EQ(json::ToJson(car, false, true),
            R"({"id":"","tier":"TIER_C","level":0,"odometer":0,"mass":0.0,"stats":{"speed":0.0,"grip":0.0},)"
            R"("nickname":"","favourite":false})");
  car.unlockedBy = {"CAR_X"};
  car.tuned = Stats{1, 1};
  auto text = json::ToJson(car);
  EXPECT_NE(text.find(R"("unlockedBy":["CAR_X"])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("tuned":{"speed":1.0,"grip":1.0})"), std::string::npos) << text;

  // Empty optionals inside a list are skipped; null reads back as none.
  std::vector<std::optional<int32_t>> sparse = {1, std::nullopt, 3};
  // Writing and reading differ here: an empty element is dropped when written, so the 3 moves up
  // to second place, but a null that is read keeps its place as an empty element.
  EXPECT_EQ(json::ToJson(sparse), "[1,3]");
  auto read = json::Parse<std::vector<std::optional<int32_t>>>("[1,null,3]");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (std::vector<std::optional<int32_t>>{1, std::nullopt, 3}));
}

TEST(JsonFields, StrictAndLenientReading) {
  const std::string partial = R"({"id":"CAR_X","level":2,"unknownMember":{"ignored":true},"nickname":null})";
  std::string error;
  EXPECT_FALSE(json::Parse<Car>(partial, true, &error));
  // id is present and tier is the next field in Describe, so it is the first one found missing.
  EXPECT_EQ(error, "tier: missing");
  auto lenient = json::Parse<Car>(partial, false, &error);
  ASSERT_TRUE(lenient) << error;
  EXPECT_EQ(lenient->id, "CAR_X");
  EXPECT_EQ(lenient->level, 2);
  // Missing, so it keeps the member's default; the null nickname likewise ends as an empty string
  // instead of an error.
  EXPECT_EQ(lenient->tier, Tier::C);
  EXPECT_EQ(lenient->nickname, "");
  EXPECT_FALSE(lenient->bestLapMillis);

  // Optional fields may be missing even in strict mode; enumerations also read from their number.
  auto strict = json::Parse<Car>(
      R"({"tier":2,"id":"A","level":1,"odometer":1,"mass":1,"stats":{"speed":1,"grip":2},"upgrades":[],)"
      R"("paint":{},"tags":[],"nickname":"n","favourite":false})",
      true, &error);
  ASSERT_TRUE(strict) << error;
  // The text gave the number 2, the third enumerator.
  EXPECT_EQ(strict->tier, Tier::A);
  EXPECT_EQ(strict->stats.grip, 2.0f);
}

TEST(JsonFields, WrongValuesNameTheirPath) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The numbers lie just past what the types hold: int32 ends at 2147483647 and float near 3.4e38.
  // Nested faults carry the whole path, with list positions counted from 0, so the second upgrade
  // is upgrades[1]. A fault in the outermost value has no path.
  std::vector<Case> cases = {
      {R"({"level":"3"})", "level: expected an integer, got a string"},
      {R"({"level":2.5})", "level: expected a whole number for int32"},
      {R"({"level":3000000000})", "level: 3000000000 is out of range for int32"},
      {R"({"tier":"TIER_Z"})", "tier: unknown value \"TIER_Z\""},
      {R"({"tier":7})", "tier: unknown value 7"},
      {R"({"favourite":1})", "favourite: expected a boolean, got an integer"},
      {R"({"mass":null})", "mass: expected a number, got null"},
      {R"({"stats":{"speed":1e39}})", "stats.speed: 1e+39 is out of range for float"},
      {R"({"upgrades":[{"grip":1},{"grip":"x"}]})", "upgrades[1].grip: expected a number, got a string"},
      {R"({"upgrades":{}})", "upgrades: expected an array"},
      {R"({"paint":{"BODY":3}})", "paint.BODY: expected a string, got an integer"},
      {R"({"stats":[1]})", "stats: expected an object, got an array"},
      {R"([{"id":"x"}])", "expected an object, got an array"},
      {R"(null)", "expected an object, got null"},
  };
  for (auto& c : cases) {
    std::string error;
    // Lenient, because strict reading would also object to the fields these short texts leave out.
    EXPECT_FALSE(json::Parse<Car>(c.text, false, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(JsonFields, BrokenTextFailsClearly) {
  std::string error;
  auto fixture = Fixture();
  EXPECT_FALSE(json::Parse<Car>(fixture.substr(0, fixture.size() / 2), true, &error));
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
  // The brackets balance, so the depth of 100 lists is the only thing wrong with this text.
  std::string deep = R"({"extra":)" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_FALSE(json::Parse<Car>(deep, false, &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // Lists of records parse at the top level too.
  auto list = json::Parse<std::vector<Stats>>(R"([{"speed":1,"grip":2},{"speed":3,"grip":4}])");
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[1].speed, 3.0f);
}

}  // namespace
}  // namespace dravik
