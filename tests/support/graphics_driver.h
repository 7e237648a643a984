// The GL driver keeps one-time allocations in modules that it unloads with the game's window, which
// the leak check would then report; pinning the driver's modules keeps them in view. Whole-game tests
// call it before their game goes.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace dravik::testing {

inline void PinGraphicsDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("dri") != std::string_view::npos || name.find("gallium") != std::string_view::npos ||
            name.find("mesa") != std::string_view::npos || name.find("EGL") != std::string_view::npos)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace dravik::testing
