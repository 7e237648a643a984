#!/usr/bin/env bash
# Random play: for each seed, a fresh data folder and INPUTS random touches, drags and back keys from
# the first screen on, with about one action in FAULTS arming a server fault (a dropped connection, an
# error status or a delay) for the next call. Fails on a crash, a sanitizer report, a caught exception,
# a missing text or a dead end (a screen that no touch can leave). Seeds alternate new and veteran players.
#   tools/drive/monkey.sh                                   # the long run: 10 seeds x 10,000, test build
#   tools/drive/monkey.sh --seeds 2 --inputs 500            # a short one
# Options: --drive PROGRAM (default build/test/bin/dravik-drive), --seeds N, --first-seed S,
#          --inputs N (per seed), --faults N (0: none), --keep (keep the data folders),
#          --jobs N (seeds played side by side, at most 6), --logs DIR (one SEED.log and SEED.status a seed,
#          kept; by default they go with the data folders)
# A seed passed when its log ends "monkey.drive: all 4 steps passed" and its .status holds 0.
#   tools/drive/monkey.sh --drive build/sanitize-fast/bin/dravik-drive --seeds 10 --jobs 5 --logs /tmp/monkey
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

drive=build/test/bin/dravik-drive seeds=10 first=1 inputs=10000 faults=25 keep=0 jobs=1 logs=
while (($#)); do
  case "$1" in
    --drive) drive="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --first-seed) first="$2"; shift 2 ;;
    --inputs) inputs="$2"; shift 2 ;;
    --faults) faults="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --logs) logs="$2"; shift 2 ;;
    *) echo "monkey.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
((jobs >= 1 && jobs <= 6)) || { echo "monkey.sh: --jobs takes 1 to 6" >&2; exit 2; }
[[ -x "$drive" ]] || { echo "monkey.sh: $drive is missing; build the dravik-drive target first" >&2; exit 2; }

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
root=$(mktemp -d)
((keep)) || trap 'rm -rf "$root"' EXIT
script="$root/monkey.drive"
[[ -n "$logs" ]] || logs="$root"
mkdir -p "$logs"
{
  echo "wait scene scene_Preload"
  echo "tap ConsentAccept"
  echo "faults $faults"
  echo "monkey $inputs"
} >"$script"

# One seed: its log, and its exit status in SEED.status once it is done.
run_seed() {
  local seed=$1 account data log
  account=$([[ $((seed % 2)) == 0 ]] && echo veteran || echo new)
  data="$root/seed$seed"
  log="$logs/seed$seed.log"
  mkdir -p "$data"
  echo "== seed $seed ($account player, $inputs inputs, faults 1 in $faults)" >"$log"
  "$drive" --data "$data" --account "$account" --seed "$seed" "$script" </dev/null >>"$log" 2>&1
  echo $? >"$logs/seed$seed.status"
}

for ((seed = first; seed < first + seeds; seed++)); do
  rm -f "$logs/seed$seed.status"
  if ((jobs > 1)); then
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
    run_seed "$seed" &
  else
    run_seed "$seed"
  fi
done
wait

failed=()
for ((seed = first; seed < first + seeds; seed++)); do
  log="$logs/seed$seed.log"
  if [[ "$(cat "$logs/seed$seed.status" 2>/dev/null)" != 0 ]]; then
    tail -n 40 "$log"
    failed+=("$seed")
  else
    head -n 1 "$log"
    tail -n 1 "$log"
  fi
done
if ((${#failed[@]})); then
  echo "monkey: failed seeds: ${failed[*]} (logs in $logs)"
  trap - EXIT
  exit 1
fi
echo "monkey: $seeds seeds x $inputs inputs clean"
