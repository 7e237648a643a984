// The result screen as a race scene makes it: hidden, yet already the race's result screen.
#include <gtest/gtest.h>

#include "data/static/track.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/events.h"
#include "frontend/widgets/lists/page_swiper.h"
#include "race/results/result_screen_manager.h"
#include "engine/core/random.h"
#include "toolbox/definitions/databases.h"
#include "race/session/session_fixture.h"
#include "support/ui_fixture.h"
#include "support/world_fixture.h"
#include "engine/ui/text.h"
#include "data/identity/player_details.h"
#include "frontend/pages/page_ids.h"
#include "frontend/pages/page_manager.h"

namespace dravik::testing {
namespace {

class ResultScreenTest : public WorldTest {};

// The card's page as the race's stack has it: it keeps the parameter it was opened with.
class CardStandIn : public Page {
 public:
  std::string shownWith;
  void OnShow(const std::string& extraParam) override {
    Page::OnShow(extraParam);
    shownWith = extraParam;
  }
};

TEST_F(ResultScreenTest, AHiddenScreenIsTheRacesResultScreenAndShowsOnDemand) {
  auto screen = ResultScreenManager::Create();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->Owner().ActiveInHierarchy()) << "nothing shows during the race";
  EXPECT_EQ(RaceResultScreen::Current(), screen.Get()) << "the session finds it from the load on";

  auto dioramaScene = Object::Create("Diorama");
  DataTrack track;
  track.localizationKey = "TRACK_DESERT";
  RaceResultScreen::Current()->Initialize(dioramaScene, track);
  ASSERT_TRUE(screen->Diorama());
  RaceResultScreen::Current()->Show();
  EXPECT_TRUE(screen->Owner().ActiveInHierarchy());

  Object::Destroy(screen->OwnerRef());
  Step(1);
  EXPECT_EQ(RaceResultScreen::Current(), nullptr);
}

// A row's tap opens its racer's card by the page's id: the player's own (an empty parameter), another
// player's by public id; a racer without one has no card, and a tap on its row opens nothing.
TEST_F(ResultScreenTest, ARowOpensItsRacersCardByPublicId) {
  auto screen = ResultScreenManager::Create();
  screen->Initialize(Object::Create("Diorama"), DataTrack{});
  auto nobody = std::make_shared<const LockedPlayerState>(LockedPlayerState::Create_VisualOnly("DRAVIK_BASIC", {}));
  // A rival's driver as a ghost file carries it: its public id first.
  BinaryWriter writer;
  writer.WriteString("rival-7");
  BinaryWriter rest;
  nobody->Room_Serialize(rest);
  auto tail = rest.Take();
  BinaryReader skip(tail);
  skip.ReadString();  // the empty public id
  writer.WriteBytes(ByteView(tail).subspan(skip.Position()));
  auto bytes = writer.Take();
  BinaryReader reader(bytes);
  auto rival = LockedPlayerState::Room_Deserialize(reader, 7);
  ASSERT_TRUE(rival);
  std::vector<SessionScore::ScoreData> scores(4);
  scores[0].Details = PlayerDetails::Create_LocalPlayer(nobody, 0);
  scores[1].Details = PlayerDetails::Create_Bot(true, std::make_shared<const LockedPlayerState>(*rival), 1, nullptr);
  scores[2].Details = PlayerDetails::Create_Bot(false, nobody, 2, nullptr);
  screen->UpdateScores(scores, std::vector<Ref<PlayerDataRoot>>(4));
  EXPECT_EQ(screen->RowCard(1), std::optional<std::string>(""));
  EXPECT_EQ(screen->RowCard(2), std::optional<std::string>("rival-7"));
  EXPECT_EQ(screen->RowCard(3), std::nullopt) << "a bot";
  EXPECT_EQ(screen->RowCard(4), std::nullopt) << "no racer";
  EXPECT_EQ(screen->RowCard(9), std::nullopt);
  // The rival's row opens the card's page with the public id; the bot's opens nothing.
  auto pages = Object::Create("Pages")->Add<PageManager>();
  auto card = Page::Create<CardStandIn>({.id = std::string(PageIds::Overlay::PLAYER_CARD), .type = PageType::Popup});
  Step(1);
  screen->OnClick_Row(3);
  EXPECT_EQ(pages->Depth(), 0);
  screen->OnClick_Row(2);
  EXPECT_EQ(PageManager::TopmostPageId(), PageIds::Overlay::PLAYER_CARD);
  EXPECT_EQ(card->shownWith, "rival-7");
}

// The podium pages under a finger: three racers give three places, and a drag of half a page from the
// winner's swings the camera halfway to the second place's view, leaving the automatic moves for then.
TEST_F(ResultScreenTest, DraggingAcrossThePodiumSwingsTheCameraBetweenPlaces) {
  auto screen = ResultScreenManager::Create();
  auto dioramaScene = Object::Create("Diorama");
  screen->Initialize(dioramaScene, DataTrack{});
  std::vector<SessionScore::ScoreData> scores(3);
  for (size_t i = 0; i < scores.size(); ++i) scores[i].RaceTime = 60.0f + static_cast<float>(i);
  screen->UpdateScores(scores, std::vector<Ref<PlayerDataRoot>>(3));
  screen->Show();
  Step(1);
  auto pager = screen->Pager();
  ASSERT_TRUE(pager);
  EXPECT_EQ(pager->TotalPages(), 3);
  EXPECT_EQ(pager->CurrentPage(), 1) << "the first view is the winner's";
  EXPECT_TRUE(pager->Owner().ActiveInHierarchy());

  auto diorama = screen->Diorama();
  auto first = diorama->GetCameraPosition(1, 0, false), second = diorama->GetCameraPosition(2, 0, false);
  ASSERT_TRUE(first && second);
  ui::PointerEvent e;
  e.pressPosition = {700, 500};
  e.position = {700 - ResultScreenManager::PODIUM_PAGE_WIDTH / 2, 500};
  pager->OnDrag(e);
  auto camera = World::Get().FindByName("ResultCamera");
  ASSERT_TRUE(camera);
  Vec3 halfway = Lerp(first->Position(), second->Position(), 0.5f);
  EXPECT_LT(glm::distance(camera->Position(), halfway), 1e-3f);
  Step(1);
  EXPECT_LT(glm::distance(camera->Position(), halfway), 1e-3f) << "no automatic move takes over during the drag";
  pager->OnEndDrag(e);
  StepSeconds(1);
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_LT(glm::distance(camera->Position(), second->Position()), 1e-2f) << "it settles on the second place";
}

// The same drag as a finger makes it, through the canvas system on the game's default half-size window
// (half a pixel per canvas unit): the podium must take the touch, turn the page by the canvas distance,
// and the pill must follow the places the camera shows.
class ResultScreenTouchTest : public UiTest {
 protected:
  ResultScreenTouchTest() { input.SetScreenSize({540, 960}); }
};

TEST_F(ResultScreenTouchTest, AFingerDraggingThePodiumSwingsTheCameraAndThePill) {
  auto screen = ResultScreenManager::Create();
  screen->Initialize(Object::Create("Diorama"), DataTrack{});
  std::vector<SessionScore::ScoreData> scores(3);
  for (size_t i = 0; i < scores.size(); ++i) scores[i].RaceTime = 60.0f + static_cast<float>(i);
  screen->UpdateScores(scores, std::vector<Ref<PlayerDataRoot>>(3));
  screen->Show();
  StepSeconds(1.2);
  auto diorama = screen->Diorama();
  auto first = diorama->GetCameraPosition(1, 0, false), second = diorama->GetCameraPosition(2, 0, false);
  ASSERT_TRUE(first && second);
  auto camera = World::Get().FindByName("ResultCamera");
  auto pill = World::Get().FindByName("Pages");
  ASSERT_TRUE(camera && pill);
  auto pillText = [&] { return pill->GetInChildren<ui::Text>()->GetText(); };
  EXPECT_EQ(pillText(), "1 / 3");

  // A quarter of the window is 135 pixels, 270 canvas units: 0.45 of a 600-unit page.
  Vec2 from{540 * 0.8f, 960 * 0.7f}, to{540 * 0.55f, 960 * 0.7f};
  auto hit = ui.Raycast(from);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->graphic->Owner().Name(), "Podium") << "nothing above the placement rows covers the podium";
  Down(from);
  for (int i = 1; i <= 5; ++i) Move(from + (to - from) * (static_cast<float>(i) / 5));
  ASSERT_EQ(screen->Pager()->CurrentPage(), 1);
  Vec3 part = Lerp(first->Position(), second->Position(), 0.45f);
  EXPECT_LT(glm::distance(camera->Position(), part), 1e-2f) << "the camera follows the finger";
  EXPECT_EQ(pillText(), "1 / 3") << "still nearer the winner";
  Move({540 * 0.45f, 960 * 0.7f});
  EXPECT_EQ(pillText(), "2 / 3") << "past halfway the pill names the second place";
  Up({540 * 0.45f, 960 * 0.7f});
  StepSeconds(1);
  EXPECT_EQ(screen->Pager()->CurrentPage(), 2);
  EXPECT_LT(glm::distance(camera->Position(), second->Position()), 1e-2f) << "it settles on the second place";
  EXPECT_EQ(pillText(), "2 / 3");
  // A swipe leaves the automatic visit where it was: it goes on from the winner's place, to the
  // second and then the third.
  StepSeconds(2.5);
  EXPECT_EQ(pillText(), "2 / 3");
  StepSeconds(1.6);
  EXPECT_EQ(pillText(), "3 / 3");
}

// A landscape window keeps the podium in view: both pages stand in a column at the right, the
// podium's swipe strip takes a finger left of it, and the camera's picture is centred on the podium's
// part of the window. Turned back to portrait, the screen is laid out as before.
TEST_F(ResultScreenTouchTest, InALandscapeWindowThePagesStandBesideThePodium) {
  input.SetScreenSize({960, 540});
  Camera::SetScreenSize({960, 540});
  auto screen = ResultScreenManager::Create();
  screen->Initialize(Object::Create("Diorama"), DataTrack{});
  std::vector<SessionScore::ScoreData> scores(4);
  screen->UpdateScores(scores, std::vector<Ref<PlayerDataRoot>>(4));
  screen->Show();
  StepSeconds(1.2);

  auto stage = World::Get().FindByName("Stage");
  ASSERT_TRUE(stage);
  float stageRight = stage->Get<ui::Rect>()->WorldCorners()[2].x;
  EXPECT_GT(stageRight, 960 * 0.4f) << "the podium keeps a good part of the width";
  EXPECT_LT(stageRight, 960 * 0.65f);
  for (const char* name : {"Row1", "Row4", "ToRewards", "Header"}) {
    auto part = World::Get().FindByName(name);
    ASSERT_TRUE(part) << name;
    auto corners = part->Get<ui::Rect>()->WorldCorners();
    EXPECT_GE(corners[0].x, stageRight - 0.5f) << name << " stays off the podium";
    EXPECT_LE(corners[2].x, 960.5f) << name << " stays on screen";
    EXPECT_GE(corners[0].y, -0.5f) << name;
    EXPECT_LE(corners[2].y, 540.5f) << name;
  }
  for (Vec2 at : {Vec2(stageRight * 0.5f, 270), Vec2(40, 60), Vec2(stageRight - 20, 500)}) {
    auto hit = ui.Raycast(at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->graphic->Owner().Name(), "Podium") << "at " << at.x << ", " << at.y;
  }
  auto camera = World::Get().FindByName("ResultCamera");
  ASSERT_TRUE(camera);
  auto ahead = camera->Get<Camera>()->WorldToViewportPoint(camera->Position() + camera->Forward() * 10.0f);
  EXPECT_NEAR(ahead.x * 960, stageRight * 0.5f, 2) << "what the camera frames is drawn in the podium's middle";

  input.SetScreenSize({540, 960});
  Camera::SetScreenSize({540, 960});
  Step(2);
  ahead = camera->Get<Camera>()->WorldToViewportPoint(camera->Position() + camera->Forward() * 10.0f);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-4);
  auto row = World::Get().FindByName("Row1")->Get<ui::Rect>()->WorldCorners();
  EXPECT_NEAR(row[0].x, 24, 0.5f) << "the rows span the portrait window again, within its margins";
  EXPECT_NEAR(row[2].x, 540 - 24, 0.5f);
  auto hit = ui.Raycast({540 * 0.8f, 960 * 0.7f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->graphic->Owner().Name(), "Podium");
}

TEST(ResultScreenCareerDialog, TheMentorSpeaksByTheOutcome) {
  DatabaseNPC mentor;
  mentor.id = "MENTOR_2";
  mentor.name = "MENTOR_2_NAME";
  mentor.successDialogs = {"MENTOR_2_WON"};
  mentor.failDialogs = {"MENTOR_2_LOST"};
  NPCDatabase npcs({mentor});
  auto params = [](std::string opponent, std::vector<std::string> endTags, bool mission = true) {
    DataCareerMission data;
    data.missionId = "m1";
    data.opponentId = std::move(opponent);
    data.dialogEndTags = std::move(endTags);
    TrackInfo info = mission ? TrackInfo("track_Desert", data, 1, 1, 1, false) : TrackInfo("track_Desert");
    return SessionParams(GameMode::Career, {1, 2}, 1, info, Racer("me"), {}, std::nullopt, false);
  };
  struct Case {
    const char* what;
    SessionParams params;
    int32_t placement;
    std::optional<std::string> line;
  } cases[] = {
      {"a win with closing lines says the first", params("MENTOR_2", {"END_1", "END_2"}), 1, "END_1"},
      {"a win without them, a success line", params("MENTOR_2", {}), 1, "MENTOR_2_WON"},
      {"a loss, a fail line even with closing lines", params("MENTOR_2", {"END_1"}), 2, "MENTOR_2_LOST"},
      {"no placement counts as a loss", params("MENTOR_2", {}), 0, "MENTOR_2_LOST"},
      {"an unknown mentor says nothing", params("NOBODY", {"END_1"}), 1, std::nullopt},
      {"no mission, nothing", params("MENTOR_2", {}, false), 1, std::nullopt},
  };
  Random random(7);
  for (const auto& c : cases) {
    auto said = CareerMentorLine(c.params, c.placement, &npcs, random);
    ASSERT_EQ(said.has_value(), c.line.has_value()) << c.what;
    if (!said) continue;
    EXPECT_EQ(said->line, *c.line) << c.what;
    EXPECT_EQ(said->mentor->name, "MENTOR_2_NAME") << c.what;
  }
  EXPECT_FALSE(CareerMentorLine(params("MENTOR_2", {}), 1, nullptr, random));
}

}  // namespace
}  // namespace dravik::testing
