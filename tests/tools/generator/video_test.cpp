// Films made by the kit play back through the engine's video player: colours, timing on real time,
// time marks, looping and the end, and broken files named by their address.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/video/video_player.h"
#include "support/world_fixture.h"
#include "tools/generator/kit/video.h"

namespace dravik {
namespace {

// Ten frames of 32x16 at 10 per second: a grey ramp from left to right, red rising frame by frame.
std::vector<uint8_t> RampFilm() {
  std::vector<Image> frames;
  for (int f = 0; f < 10; ++f) {
    Image img(32, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        float grey = static_cast<float>(x) / 31;
        img.SetPixel(x, y, {y < 8 ? static_cast<float>(f) / 9 : grey, y < 8 ? 0.1f : grey, y < 8 ? 0.1f : grey, 1});
      }
    frames.push_back(std::move(img));
  }
  return kit::EncodeTheora(frames, 10);
}

class VideoPlayback : public testing::WorldTest {
 protected:
  Ref<VideoPlayer> Player(bool loop) {
    auto p = Object::Create("Film")->Add<VideoPlayer>();
    p->clip = VideoClip::FromBytes("films/ramp", RampFilm());
    p->loop = loop;
    return p;
  }
};

TEST_F(VideoPlayback, DecodesFramesInTime) {
  auto p = Player(false);
  EXPECT_EQ(p->clip->Width(), 32);
  EXPECT_EQ(p->clip->Height(), 16);
  EXPECT_EQ(p->clip->FrameCount(), 10);
  EXPECT_DOUBLE_EQ(p->clip->FramesPerSecond(), 10);
  p->Play();
  ASSERT_TRUE(p->GetTexture());
  const Image& img = p->GetTexture()->Picture();
  // The top rows are the grey ramp; the bottom holds red for the frame number.
  EXPECT_LT(img.GetPixel(1, 12).r, 0.15f);
  EXPECT_GT(img.GetPixel(30, 12).r, 0.85f);
  EXPECT_NEAR(img.GetPixel(16, 2).r, 0.0f, 0.08f);
  p->Advance(0.55);
  EXPECT_EQ(p->Frame(), 5);
  EXPECT_NEAR(p->GetTexture()->Picture().GetPixel(16, 2).r, 5.0f / 9, 0.08f);
}

TEST_F(VideoPlayback, MarksLoopsAndEnds) {
  auto p = Player(true);
  std::vector<double> reached;
  int loops = 0, ends = 0;
  p->AddTimeMark(0.45);
  p->onTimeReached.Add(Bind(p.Get(), [&](double t) { reached.push_back(t); }));
  p->onLooped.Add(Bind(p.Get(), [&] { ++loops; }));
  p->onEnded.Add(Bind(p.Get(), [&] { ++ends; }));
  p->Play();
  for (int i = 0; i < 25; ++i) p->Advance(0.1);  // 2.5 s of a 1 s film
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(reached.size(), 3u);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(p->IsPlaying());

  p->loop = false;
  for (int i = 0; i < 10; ++i) p->Advance(0.1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->Frame(), 9);
  p->Stop();
  EXPECT_EQ(p->Time(), 0);
  EXPECT_EQ(p->Frame(), 0);
}

TEST_F(VideoPlayback, RunsOnRealTimeWhileTheGameIsPaused) {
  auto p = Player(false);
  p->Play();
  Time::SetScale(0);
  Step(30, 1.0 / 60);  // half a second
  Time::SetScale(1);
  EXPECT_NEAR(p->Time(), 0.5, 0.02);
  p->Pause();
  Step(30, 1.0 / 60);
  EXPECT_NEAR(p->Time(), 0.5, 0.02);
}

TEST_F(VideoPlayback, BrokenFilmsNameTheirAddress) {
  auto good = RampFilm();
  std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
  std::vector<uint8_t> noise(500, 0x5a);
  for (const auto& bytes : {cut, noise, std::vector<uint8_t>{}}) {
    try {
      VideoClip::FromBytes("films/broken", bytes);
      ADD_FAILURE() << "a broken film loaded";
    } catch (const VideoError& e) {
      EXPECT_NE(std::string(e.what()).find("films/broken"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace dravik
