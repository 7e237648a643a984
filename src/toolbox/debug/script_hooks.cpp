/*
 * Keeps one page stack handle and one race driver handle in function-local statics, built on first
 * use; each setter replaces what its getter returns next.
 */
#include "toolbox/debug/script_hooks.h"

namespace dravik::script {
namespace {
Ref<PageStack>& Pages() {
  static Ref<PageStack> pages;
  return pages;
}
Ref<RaceDriver>& Driver() {
  static Ref<RaceDriver> driver;
  return driver;
}
}  // namespace

void SetPageStack(Ref<PageStack> pages) { Pages() = pages; }
Ref<PageStack> GetPageStack() { return Pages(); }
void SetRaceDriver(Ref<RaceDriver> driver) { Driver() = driver; }
Ref<RaceDriver> GetRaceDriver() { return Driver(); }

}  // namespace dravik::script
