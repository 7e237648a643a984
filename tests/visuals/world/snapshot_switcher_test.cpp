#include "audio/audio_fixture.h"
#include "visuals/world/scene_scripts.h"

namespace dravik {
namespace {

using SnapshotSwitcherTest = testing::AudioTest;

// Without a snapshot to leave for, the switcher goes back to the one it found when it was shown.
TEST_F(SnapshotSwitcherTest, HidingReturnsToTheSnapshotFoundWhenShown) {
  AddAudio();
  ASSERT_EQ(AudioSystem::CurrentMixerSnapshot(), "Menu");
  auto holder = Object::CreateInactive("Crate");
  auto switcher = holder->Add<SnapshotSwitcher>();
  switcher->mixerToTransitionToOnEnable = std::string(MixerSnapshots::JINGLE_LOOTBOX);
  holder->SetActive(true);
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), MixerSnapshots::JINGLE_LOOTBOX);
  EXPECT_EQ(switcher->mixerToTransitionToOnDisable, "Menu");
  holder->SetActive(false);
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), "Menu");

  // A named one wins over the one found.
  switcher->mixerToTransitionToOnDisable = std::string(MixerSnapshots::RACE_PAUSE);
  holder->SetActive(true);
  holder->SetActive(false);
  EXPECT_EQ(AudioSystem::CurrentMixerSnapshot(), MixerSnapshots::RACE_PAUSE);
}

}  // namespace
}  // namespace dravik
