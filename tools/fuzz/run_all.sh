#!/usr/bin/env bash
# Builds every fuzz target (the fuzz preset) and runs each in turn for SECONDS (default 60), from its
# seed corpus in tools/fuzz/corpus/NAME. New inputs collect in build/fuzz/corpus/NAME, findings in
# build/fuzz/findings/NAME. Exits non-zero, naming the targets, when any finds a crash, a hang or a leak.
#   tools/fuzz/run_all.sh 600          # ten minutes each
#   tools/fuzz/run_all.sh 60 csv_fuzz  # only the named targets
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

SECONDS_EACH="${1:-60}"
shift || true
ALL=(ghost_reader_fuzz room_payload_fuzz room_packet_fuzz csv_fuzz rich_text_fuzz json_mapping_fuzz nrbf_fuzz
     token_fuzz store_fuzz deep_link_fuzz)
[[ $# -gt 0 ]] && TARGETS=("$@") || TARGETS=("${ALL[@]}")

export CCACHE_DIR="${CCACHE_DIR:-/work/.ccache}"
cmake --preset fuzz >/dev/null || exit 2
cmake --build --preset fuzz -j"${DRAVIK_JOBS:-3}" --target "${TARGETS[@]}" || exit 2

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
failed=()
for target in "${TARGETS[@]}"; do
  name="${target%_fuzz}"
  [[ "$name" == ghost_reader ]] && name=ghost
  seeds="tools/fuzz/corpus/$name"
  work="build/fuzz/corpus/$name"
  findings="build/fuzz/findings/$name"
  mkdir -p "$work" "$findings" "$seeds"
  echo "== $target: $SECONDS_EACH s"
  if ! "build/fuzz/bin/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$seeds" >"build/fuzz/$target.log" 2>&1; then
    echo "!! $target failed; see build/fuzz/$target.log and $findings/"
    tail -n 30 "build/fuzz/$target.log"
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|Done [0-9]+ runs' "build/fuzz/$target.log" | tail -n 1
  fi
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "all ${#TARGETS[@]} fuzz targets ran $SECONDS_EACH s clean"
