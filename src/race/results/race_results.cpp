#include "race/results/race_results.h"

#include "race/hud/gameplay_ui_root.h"
#include "race/results/feedback_root.h"
#include "race/results/result_screen_manager.h"
#include "race/session/gameplay_scene.h"

namespace dravik::RaceResults {

void AddToRaceScenes() {
  GameplayScene::AddPart([](const GameplayScene::Context& context) {
    // Under the HUD's canvas: its pause menu covers the messages.
    auto feedback = ui::Node::Root("FeedbackUI", GameplayUIRoot::SORTING_ORDER - 1);
    FeedbackRoot::Create(feedback, context.landscape);
    ResultScreenManager::Create();
  });
}

}  // namespace dravik::RaceResults
