/*
 * Runs localised labels in a test world against two small tables and reads back the text they
 * show. A label remembers what it was given, be it a key, a format with values, several keys or
 * literal text, and a table load makes active labels build their text again. The table, its
 * sources and the text resolver outlive a single test, so the fixture loads the table before it
 * makes the first label and resets all three afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/ui/node.h"
#include "support/world_fixture.h"
#include "engine/core/preferences.h"
#include "toolbox/localization/text_localized.h"
#include "toolbox/prefs/prefs_value.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// Both tables hold the same keys, so a label's words tell which of the two is loaded.
constexpr const char* ENGLISH = "PLAY,Play\nWINS_FORMAT,{0} wins {1}\nRARITY_RARE,Rare\nA,one \nB,two\n";
constexpr const char* FRENCH = "PLAY,Jouer\nWINS_FORMAT,{0} gagne {1}\nRARITY_RARE,Rare\nA,un \nB,deux\n";

class TextLocalizedTest : public testing::WorldTest {
 protected:
  TextLocalizedTest() {
    LocalizationHelper::LoadTable(Language::English, ENGLISH);
    label = Object::Create("Label")->Add<TextLocalized>();
  }
  // Later tests in the process would otherwise inherit this table, the asset source set by the
  // language test and the installed resolver.
  ~TextLocalizedTest() override {
    LocalizationHelper::Clear();
    LocalizationHelper::SetSources(nullptr, nullptr);
    ui::SetTextResolver({});
  }
  std::string Shown() { return label->Owner().Get<ui::Text>()->GetText(); }

  Ref<TextLocalized> label;
};

TEST_F(TextLocalizedTest, LabelsFollowEveryTableLoadUnlessLiteral) {
  label->SetTag("PLAY");
  EXPECT_EQ(Shown(), "Play");
  auto format = Object::Create("Format")->Add<TextLocalized>();
  // RARITY_RARE is looked up as a key while "Mara" is used as it stands, hence "Mara gagne Rare"
  // after the switch.
  format->SetFormat("WINS_FORMAT", {"Mara", "RARITY_RARE"});
  auto lines = Object::Create("Lines")->Add<TextLocalized>();
  lines->SetTagWithMultiline({"A", "B"});
  auto literal = Object::Create("Name")->Add<TextLocalized>();
  literal->Debug_SetText("PLAY");  // a player called PLAY keeps the name

  // A label hidden while the table changes catches up when shown again.
  auto hidden = Object::Create("Hidden")->Add<TextLocalized>();
  hidden->SetTag("PLAY");
  hidden->Owner().SetActive(false);

  // The words and the language are independent: loading French words as Japanese lets one load
  // check both the new text and the "ja" style.
  ASSERT_TRUE(LocalizationHelper::LoadTable(Language::Japanese, FRENCH));
  EXPECT_EQ(Shown(), "Jouer");
  EXPECT_EQ(format->LocalizedString(), "Mara gagne Rare");
  EXPECT_EQ(lines->LocalizedString(), "un deux");
  EXPECT_EQ(literal->LocalizedString(), "PLAY");
  // Markup a player typed is shown as typed; a key shown later gets its markup back.
  literal->Debug_SetText("<b>Mara</b>");
  EXPECT_FALSE(literal->Owner().Get<ui::Text>()->Style().richText);
  literal->SetTag("PLAY");
  EXPECT_TRUE(literal->Owner().Get<ui::Text>()->Style().richText);
  literal->Debug_SetText("PLAY");
  EXPECT_EQ(label->Owner().Get<ui::Text>()->Style().language, "ja");  // the script's faces are chosen
  // While inactive the label missed the load, so it still holds the English word until
  // SetActive(true).
  EXPECT_EQ(hidden->LocalizedString(), "Play");
  hidden->Owner().SetActive(true);
  EXPECT_EQ(hidden->LocalizedString(), "Jouer");

  // A destroyed label no longer listens.
  Object::Destroy(format->OwnerRef());
  // The step lets the destruction take effect before the next load reaches the labels that remain.
  Step();
  EXPECT_TRUE(LocalizationHelper::LoadTable(Language::English, ENGLISH));
  EXPECT_EQ(Shown(), "Play");
}

TEST_F(TextLocalizedTest, FormatVariants) {
  label->SetTag("");
  EXPECT_EQ(Shown(), "");
  label->Set("WINS_FORMAT", {});  // no values: the plain text
  EXPECT_EQ(Shown(), "{0} wins {1}");
  // The format has two places, so the third value is dropped and the result is still formatted.
  label->SetFormatIgnoreExtraValues("WINS_FORMAT", {"a", "b", "c"});
  EXPECT_EQ(Shown(), "a wins b");
  // One empty value is enough to choose the default key, PLAY; with both values filled the format
  // is used.
  label->SetFormatOrDefault("PLAY", "WINS_FORMAT", {"a", ""});
  EXPECT_EQ(Shown(), "Play");
  label->SetFormatOrDefault("PLAY", "WINS_FORMAT", {"a", "b"});
  EXPECT_EQ(Shown(), "a wins b");
  label->SetTag("MISSING");
  EXPECT_EQ(Shown(), "NF: MISSING");
}

// Scripts and tests find a label by its key: a label keeps it on its text, and a table load shows the
// filled-in text again rather than the bare key's.
TEST_F(TextLocalizedTest, TheTextKeepsTheKeyItWasLocalisedFrom) {
  LocalizationHelper::InstallTextResolver();
  ui::Node page(Object::Create("Page"));
  auto title = page.Text("Title", "PLAY");
  auto wins = page.Text("Wins", "WINS_FORMAT");
  // Gives the keyed texts under the page their TextLocalized component, which the next line
  // fetches from the "Wins" text.
  LocalizeKeyedTexts(page.Obj());
  wins->Owner().Get<TextLocalized>()->SetFormat("WINS_FORMAT", {"Mara", "RARITY_RARE"});
  auto lines = Object::Create("Lines")->Add<TextLocalized>();
  lines->SetTagWithMultiline({"A", "B"});
  label->Debug_SetText("Mika");

  ASSERT_TRUE(LocalizationHelper::LoadTable(Language::Japanese, FRENCH));
  Step();
  EXPECT_EQ(title->Key(), "PLAY");
  EXPECT_EQ(title->GetText(), "Jouer");
  EXPECT_EQ(wins->Key(), "WINS_FORMAT");
  EXPECT_EQ(wins->GetText(), "Mara gagne Rare");
  // A label built from several keys can keep just one on its text, and that is the first.
  EXPECT_EQ(lines->TextComponent()->Key(), "A");
  EXPECT_EQ(label->TextComponent()->Key(), "");  // a player's words come from no key
}

TEST_F(TextLocalizedTest, SelectLanguageLoadsTheLocalTableAndThemeTextsAreKeys) {
  // The process id keeps test processes that run side by side out of each other's folder.
  auto root = fs::temp_directory_path() / ("dravik-texts-" + std::to_string(getpid()));
  fs::create_directories(root);
  std::ofstream(root / "fr.csv") << FRENCH;
  Preferences prefs(root / "prefs.json");
  UsePreferences(&prefs);
  LocalizationHelper::StoreSelectedLanguage(Language::English);
  // The catalogue lists a table for French alone, so a switch to German has nothing to load and
  // must fail.
  auto catalogue = AssetCatalogue::Parse(R"({"entries": {"texts/fr": {"path": "fr.csv", "kind": "text"}}})", root);
  Assets assets(std::move(catalogue).Value(), &world.Scenes());
  // As a system of the world, the asset loader is driven by Step, so results are checked only
  // after stepping.
  world.AddSystem(&assets);
  LocalizationHelper::SetSources(&assets, nullptr);
  LocalizationHelper::InstallTextResolver();

  label->SetTag("PLAY");
  std::vector<bool> results;
  LocalizationHelper::SelectLanguage(Language::German, [&](bool ok) { results.push_back(ok); });  // no table
  Step(2);
  EXPECT_EQ(LocalizationHelper::SelectedLanguage(), Language::English);  // a failed switch is not stored
  // Two requests are made with no step between them. The second replaces the first, yet the
  // callback of each must still run once.
  LocalizationHelper::SelectLanguage(Language::German, [&](bool ok) { results.push_back(ok); });
  LocalizationHelper::SelectLanguage(Language::French, [&](bool ok) { results.push_back(ok); });  // supersedes
  Step(2);
  // Sorting makes the check independent of the order in which the callbacks ran: two German
  // failures and one French success give false, false, true.
  std::sort(results.begin(), results.end());
  EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(LocalizationHelper::ActiveLanguage(), Language::French);
  EXPECT_EQ(Shown(), "Jouer");
  EXPECT_EQ(ui::Node(Object::Create("Page")).Text("Title", "PLAY")->GetText(), "Jouer");
  // Once the table is parsed, the helper must have released its reference to the text asset.
  EXPECT_EQ(assets.References("texts/fr"), 0);  // the table is not kept twice

  EXPECT_EQ(LocalizationHelper::SelectedLanguage(), Language::French);  // stored
  LocalizationHelper::StoreSelectedLanguage(Language::English);
  // The preferences and the asset loader are locals of this test, so both are detached before they
  // go out of scope.
  UsePreferences(nullptr);
  world.RemoveSystem(&assets);
  fs::remove_all(root);
}

}  // namespace
}  // namespace dravik
