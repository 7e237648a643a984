// Objects that live for the whole run (managers, the fader), kept across scene loads. Clearing them is
// part of reloading the game.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace dravik::GlobalData {

// A root object kept across scene loads and listed for ClearGlobalData.
Ref<Object> CreatePersistentObject(std::string name);
// Keeps a root object made elsewhere (a canvas, say) the same way.
void KeepPersistent(Ref<Object> root);
// Destroys every persistent object at once and starts an empty registry.
void ClearGlobalData();

}  // namespace dravik::GlobalData
