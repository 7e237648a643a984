// A film made by the kit shown on the canvas: a raw image follows its player's frame texture and
// hands the renderer the video material with the player's key colour.
#include <gtest/gtest.h>

#include "engine/video/video_player.h"
#include "support/ui_fixture.h"
#include "tools/generator/kit/video.h"

namespace dravik::ui {
namespace {

class VideoInCanvas : public testing::UiTest {};

TEST_F(VideoInCanvas, RawImageShowsThePlayersFrameWithItsKey) {
  std::vector<dravik::Image> frames(4, dravik::Image(16, 16));
  auto player = Object::Create("Film")->Add<VideoPlayer>();
  player->clip = VideoClip::FromBytes("films/green", kit::EncodeTheora(frames, 10));
  player->chromaKey = Color::Rgb(0x00ff00);
  auto screen = Object::Create("Screen", root);
  screen->Add<Rect>()->SetSizeDelta({400, 400});
  auto film = screen->Add<RawImage>();
  film->ShowVideo(player);
  Step();
  // Before the film plays it has no frame, and nothing is drawn in its place.
  EXPECT_TRUE(ui.OverlayBatch().commands.empty());

  player->Play();
  Step();
  ASSERT_TRUE(player->GetTexture());
  ASSERT_EQ(ui.OverlayBatch().commands.size(), 1u);
  const CanvasCommand& c = ui.OverlayBatch().commands[0];
  EXPECT_EQ(c.texture, player->GetTexture());
  EXPECT_EQ(c.material, CanvasMaterial::Video);
  EXPECT_EQ(c.chromaKey, Color::Rgb(0x00ff00));

  // Back to a plain texture.
  film->ShowVideo({});
  Step();
  EXPECT_NE(ui.OverlayBatch().commands[0].material, CanvasMaterial::Video);
}

}  // namespace
}  // namespace dravik::ui
