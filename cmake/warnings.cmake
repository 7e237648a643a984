# Warnings are errors in our own code; system headers are exempt.
add_library(dravik_warnings INTERFACE)
target_compile_options(dravik_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow-uncaptured-local -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
  -Wno-missing-field-initializers -Wno-gnu-zero-variadic-macro-arguments
  -Wno-nullability-extension)
