# The coroutines of the game need a compiler that destroys co_await temporaries once.
# g++ 12 destroys them twice (a double free); clang 19 is correct, so it is the one we accept.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Dravik needs clang 19 or newer (found ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}): "
    "g++ 12 miscompiles co_await on temporaries. Use the presets, which pick clang++-19.")
endif()

find_program(DRAVIK_CCACHE ccache)
if(DRAVIK_CCACHE)
  # Paths are hashed relative to the source folder, those of the precompiled header included, so every
  # checkout and worktree shares one cache (cmake/ccache_launch.sh). No compile line may carry a path
  # of the checkout otherwise: a file that needs one gets it as a property of that file alone.
  set(DRAVIK_CCACHE_LAUNCHER sh ${PROJECT_SOURCE_DIR}/cmake/ccache_launch.sh ${CMAKE_SOURCE_DIR} ${DRAVIK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${DRAVIK_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DRAVIK_CCACHE_LAUNCHER})
endif()

find_program(DRAVIK_MOLD mold)
if(DRAVIK_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(DRAVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Fuzz targets (tools/fuzz), built only on request: every library gets the fuzzer's coverage hooks.
if(DRAVIK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
