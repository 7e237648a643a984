/*
 * Remembers the current orientation, starting at portrait, and forwards changes to the plugged
 * function.
 */
#include "toolbox/core/screen.h"

namespace dravik::Screen {
namespace {
std::function<void(Orientation)> applier;
Orientation current = Orientation::Portrait;
}  // namespace

void PlugOrientation(std::function<void(Orientation)> apply) { applier = std::move(apply); }

void SetOrientation(Orientation orientation) {
  if (orientation == current) return;
  // Stored first, so an applier that asks for the current orientation gets the new one.
  current = orientation;
  if (applier) applier(orientation);
}

Orientation CurrentOrientation() { return current; }

}  // namespace dravik::Screen
