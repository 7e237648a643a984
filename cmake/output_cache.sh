#!/bin/sh
# Runs one slow build step (the sample content, the sample ghosts) through a cache of its outputs that
# every checkout and worktree shares, beside the compiler cache, so that a fresh build folder copies
# what another one already made. The key is a hash of everything the step reads: what its program is
# made of (the sources it is built from and the build's settings; not the program's own bytes, which
# name the checkout it was built in), every input file by its path inside the checkout and its
# contents, and the command line with the checkout's and the build folder's paths taken out. A changed
# input is a new key, and the step runs again.
#
# usage: output_cache.sh NAME SOURCE_DIR BUILD_DIR OUT_DIR SETTINGS INPUTS... -- COMMAND...
#   NAME      one word: the step's entries in the cache
#   OUT_DIR   the folder the step writes; its sub-folders that another step writes are listed in
#             the environment's DRAVIK_OUTPUT_EXCLUDE (space-separated, relative to OUT_DIR)
#   SETTINGS  one text naming how the program was built (compiler, build type, flags)
#   INPUTS    files or folders (every file under a folder counts): the program's sources and what
#             the step reads
# The cache is $DRAVIK_OUTPUT_CACHE, else $XDG_CACHE_HOME/dravik-outputs, else ~/.cache/dravik-outputs;
# DRAVIK_OUTPUT_CACHE=off runs the step without it. It keeps the newest KEEP entries of each step.
set -eu
KEEP=4

name=$1 source_dir=$2 build_dir=$3 out_dir=$4 settings=$5
shift 5
inputs=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  inputs="$inputs
$1"
  shift
done
[ $# -gt 0 ] && shift  # the "--"

cache=${DRAVIK_OUTPUT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravik-outputs}
if [ "$cache" = off ]; then exec "$@"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

key=$(
  {
    echo "$name"
    echo "$settings"
    # The command line, its paths made relative to the checkout and the build folder.
    for arg in "$@"; do
      case "$arg" in
        "$build_dir"/*) echo "@build/${arg#"$build_dir"/}" ;;
        "$build_dir") echo "@build" ;;
        "$source_dir"/*) echo "@source/${arg#"$source_dir"/}" ;;
        "$source_dir") echo "@source" ;;
        *) echo "$arg" ;;
      esac
    done
    # Each file's contents and its path inside the checkout.
    echo "$inputs" | while read -r input; do
      [ -n "$input" ] || continue
      if [ -d "$input" ]; then find "$input" -type f; else echo "$input"; fi
    done | LC_ALL=C sort -u | tr '\n' '\0' | xargs -0 -r sha256sum | sed "s|  $source_dir/|  |"
  } | sha256sum | cut -d' ' -f1
)

entry="$cache/$name/$key.tar"
if [ -f "$entry" ] && mkdir -p "$out_dir" && tar -xmf "$entry" -C "$out_dir"; then
  touch "$entry"  # newest use first when pruning
  echo "$name: copied from the shared cache ($key)"
  exit 0
fi

"$@"

# Store what the step made; a cache that cannot be written leaves the build as it is.
excludes=
for sub in ${DRAVIK_OUTPUT_EXCLUDE:-}; do excludes="$excludes --exclude=./$sub"; done
if mkdir -p "$cache/$name" 2>/dev/null; then
  # shellcheck disable=SC2086
  if tar -cf "$work/out.tar" -C "$out_dir" $excludes . && mv "$work/out.tar" "$entry.$$" && mv "$entry.$$" "$entry"; then
    ls -t "$cache/$name"/*.tar 2>/dev/null | tail -n +$((KEEP + 1)) | while read -r old; do rm -f "$old"; done
  else
    rm -f "$entry.$$"
  fi
fi
