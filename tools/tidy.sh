#!/bin/sh
# Runs clang-tidy with the repository's .clang-tidy over the game, the server, the tools and the tests, with the
# compile database of build/test (configured here when missing). Arguments narrow it to files or
# folders: tools/tidy.sh src/online server/calls/race_calls.cpp. At most three jobs at a time; the
# exit status is non-zero when a check finds something.
set -eu
cd "$(dirname "$0")/.."
if [ ! -f build/test/compile_commands.json ]; then
  cmake --preset test >/dev/null
fi
if [ "$#" -eq 0 ]; then
  set -- src server tools tests
fi
# run-clang-tidy takes regular expressions of files; one per argument, anchored at the repository.
root=$(pwd)
patterns=""
for target in "$@"; do
  patterns="$patterns $root/${target%/}"
done
# shellcheck disable=SC2086
exec run-clang-tidy-19 -quiet -j 3 -p build/test -clang-tidy-binary clang-tidy-19 -warnings-as-errors '*' $patterns
