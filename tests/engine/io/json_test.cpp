/*
 * Checks Json parsing, dumping and editing. Parse gives an optional value and can write the reason
 * for a failure into a string. Objects keep their members in insertion order, which makes dumped
 * text predictable, and numbers remember whether they are integers or floats. Size and nesting are
 * limited.
 */
#include "engine/io/json.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(Json, KeepsMemberOrderAndRoundTrips) {
  const std::string text = R"({"zeta":1,"alpha":[true,null,-3,2.5,"x\"\n\u0001"],"mid":{"b":{},"a":[]},"big":1e300})";
  auto j = Json::Parse(text);
  ASSERT_TRUE(j);
  ASSERT_EQ(j->Size(), 4u);
  EXPECT_EQ((*j->Members())[0].first, "zeta");
  EXPECT_EQ((*j->Members())[3].first, "big");
  // The text comes back unchanged except for the exponent, which is written as 1e+300.
  EXPECT_EQ(j->Dump(), R"({"zeta":1,"alpha":[true,null,-3,2.5,"x\"\n\u0001"],"mid":{"b":{},"a":[]},"big":1e+300})");
  EXPECT_EQ(Json::Parse(j->Dump(true)), j);
  EXPECT_EQ(Json::Parse(R"({"a": [1, {"b": null}]})")->Dump(true),
            "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n}");
}

TEST(Json, NumbersKeepTheirKind) {
  auto j = Json::Parse(R"([9223372036854775807, -9223372036854775808, 18446744073709551615, 3.0, 0.1, 1e400])");
  // One number out of range fails the whole document.
  EXPECT_FALSE(j) << "1e400 is not a finite number";
  j = Json::Parse(R"([9223372036854775807, -9223372036854775808, 18446744073709551615, 3.0, 0.1])");
  ASSERT_TRUE(j);
  auto& items = *j->Items();
  EXPECT_EQ(items[0].GetInt(), INT64_MAX);
  EXPECT_EQ(items[1].GetInt(), INT64_MIN);
  EXPECT_EQ(items[2].GetKind(), Json::Kind::Float);  // beyond 64-bit signed: a double
  EXPECT_FALSE(items[2].GetInt());
  EXPECT_EQ(items[3].GetKind(), Json::Kind::Float);
  EXPECT_EQ(items[3].GetInt(), 3);  // a whole float reads as an integer
  EXPECT_FALSE(items[4].GetInt());
  EXPECT_EQ(Json(3.0).Dump(), "3.0");  // stays a float when read back
  EXPECT_EQ(Json(0.1).Dump(), "0.1");
  // JSON has no spelling for NaN, so it is written as null and does not read back as a number.
  EXPECT_EQ(Json(std::numeric_limits<double>::quiet_NaN()).Dump(), "null");
}

TEST(Json, HostileTextFailsWithAReason) {
  struct Case {
    std::string text;
    std::string expect;  // part of the error
  };
  // Each case pairs a text with words that its error must contain. A repeated member is an error
  // here, not a silent overwrite.
  std::vector<Case> cases = {
      {R"({"a": [1, 2)", "syntax error"},
      {R"({"a": 1,})", "syntax error"},
      {R"({'a': 1})", "syntax error"},
      {R"([1] [2])", "syntax error"},
      {"", "syntax error"},
      {R"({"a": 1, "a": 2})", "duplicate member \"a\""},
      {"\"\xff\xfe\"", "syntax error"},  // not UTF-8
      {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Json::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " gave: " << error;
  }
  std::string error;
  // The text is 14 bytes long, 4 over the limit given here.
  EXPECT_FALSE(Json::Parse(R"(["0123456789"])", &error, {.maxBytes = 10}));
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
  // Depth 64 is still accepted; the case above fails at 65.
  EXPECT_TRUE(Json::Parse(std::string(64, '[') + std::string(64, ']')));
}

TEST(Json, EditingKeepsPlaces) {
  Json j;
  // An empty value becomes an object on its first Set, and below a list on its first Push. Setting
  // "b" again replaces the value but keeps its first place.
  j.Set("b", 1);
  j.Set("a", "x");
  j.Set("b", 2);
  EXPECT_EQ(j.Dump(), R"({"b":2,"a":"x"})");
  EXPECT_TRUE(j.Remove("b"));
  EXPECT_FALSE(j.Remove("b"));
  Json list;
  list.Push(1);
  list.Push(Json::MakeObject());
  EXPECT_EQ(list.Dump(), "[1,{}]");
  // An empty result turns into "", so a wrong kind fails the comparison and is never dereferenced.
  EXPECT_EQ(j.Find("a")->GetString() ? *j.Find("a")->GetString() : "", "x");
  EXPECT_EQ(j.Find("zz"), nullptr);
}

}  // namespace
}  // namespace dravik
