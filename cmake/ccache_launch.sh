#!/bin/sh
# Runs one compile through the shared compiler cache so that every checkout and worktree of the project
# hits the same entries: usage `ccache_launch.sh SOURCE_DIR CCACHE COMPILER ARGS...`.
#
# The cache hashes the compile line and the files it reads. It makes the paths of the line relative to
# SOURCE_DIR itself, except the precompiled header's, which the build passes behind -Xclang; those are
# made relative here. The precompiled header's own bytes name the checkout's files, so the cache is
# given a checksum of what went into it instead (its .sum file): the header's line and the contents of
# every file it read. The header itself is compiled outside the cache, for the same reason.
set -e
source_dir=$1
ccache=$2
shift 2

export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_PCH_EXTSUM=true

pch_out=
emits_pch=
depfile=
previous=
first=1
for arg in "$@"; do
  if [ -n "$first" ]; then set --; first=; fi
  case "$arg" in
    "$source_dir"/*) arg=$(realpath -m --relative-to=. "$arg") ;;
  esac
  case "$previous" in
    -o) pch_out=$arg ;;
    -MF) depfile=$arg ;;
  esac
  [ "$arg" = "-emit-pch" ] && emits_pch=1
  set -- "$@" "$arg"
  previous=$arg
done

if [ -z "$emits_pch" ]; then
  exec "$ccache" "$@"
fi

"$@"
{
  printf '%s\n' "$@" | grep -v -e "^$pch_out\$" -e "^$depfile\$"
  # The files the header read, as the dependency file lists them (its first entry is the output).
  if [ -n "$depfile" ] && [ -f "$depfile" ]; then
    tr -s ' \\\n' '\n\n\n' < "$depfile" | grep -v ':$' | grep -v '^$' | sort -u | while read -r file; do
      [ -f "$file" ] && sha256sum < "$file"
    done
  fi
} | sha256sum | cut -d' ' -f1 > "$pch_out.sum"
