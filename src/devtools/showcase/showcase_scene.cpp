/*
 * The loader builds the world first, then gives its ball and ball dropper to the dialog, and
 * builds the dialog's controls last, under the same root.
 */
#include "devtools/showcase/showcase_scene.h"

#include "devtools/showcase/showcase_dialog.h"
#include "devtools/showcase/showcase_world.h"

namespace dravik::devtools {

void RegisterShowcaseScene(SceneManager& scenes) {
  scenes.Register(SHOWCASE_SCENE, [](Scene&) {
    auto world = BuildShowcaseWorld();
    auto root = ui::Node::Root("Showcase", 51);
    auto dialog = root.Obj()->Add<ShowcaseDialog>();
    dialog->ball = world.ball;
    dialog->moreBalls = world.moreBalls;
    dialog->Build(root);
  });
}

}  // namespace dravik::devtools
