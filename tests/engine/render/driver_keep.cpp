// Mesa's software driver unloads itself when the last graphics context goes, taking the names of its
// few deliberate leaks with it, so the leak checker can't match them to tests/support/lsan.supp. Held
// loaded for the whole run, its allocations keep their names.
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool DRIVER_HELD = [] {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return true;
  return false;
}();
}  // namespace
