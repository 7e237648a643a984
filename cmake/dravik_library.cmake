# One folder is one library: every .cpp under it, our warnings, and the shared precompiled header.
function(dravik_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE dravik_warnings)
  target_precompile_headers(${name} REUSE_FROM dravik_pch)
endfunction()

# The precompiled header: the standard library and the two libraries allowed in headers.
add_library(dravik_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(dravik_pch PUBLIC fmt::fmt glm::glm)
target_compile_definitions(dravik_pch PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# Without its time stamp the header builds the same bytes each time, which the compiler cache needs.
target_compile_options(dravik_pch PUBLIC -Xclang -fno-pch-timestamp)
target_precompile_headers(dravik_pch PUBLIC
  <algorithm> <array> <chrono> <coroutine> <cstdint> <functional> <map> <memory> <optional>
  <span> <string> <string_view> <unordered_map> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
