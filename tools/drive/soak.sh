#!/usr/bin/env bash
# Fifty races in a row as a veteran player, each from the main menu back to it, printing the memory in
# use after every return. When the tank runs dry the player watches the advert on the out-of-fuel page
# for a unit of fuel, as a player would. Fails when the memory after the last race is more than 5 % above that after
# the fifth. Runs on the release build by default (the sanitizers' own bookkeeping would hide a leak).
#   tools/drive/soak.sh [RACES] [--drive PROGRAM] [--wrapper 'COMMAND ARGS']
# A wrapper runs the game under a tool: --wrapper 'heaptrack -o /tmp/soak' records where the heap grows.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

races=50 drive=build/release/bin/dravik-drive wrapper=()
while (($#)); do
  case "$1" in
    --drive) drive="$2"; shift 2 ;;
    --wrapper) read -ra wrapper <<<"$2"; shift 2 ;;
    *) races="$1"; shift ;;
  esac
done
((races >= 5)) || { echo "soak.sh: at least 5 races" >&2; exit 2; }
[[ -x "$drive" ]] || { echo "soak.sh: $drive is missing; build the dravik-drive target first" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
script="$root/soak.drive"
{
  printf 'wait scene scene_Preload\ntap ConsentAccept\nwait scene scene_MainMenu\nwait page MAIN\n'
  # The running event's promo opens once on a fresh data folder.
  printf 'wait page DYNAMIC_POPUP\ntap Close\n'
  for ((i = 1; i <= races; i++)); do
    printf '# race %d\nwait 1\ntap RaceButton\nwait page OVERLAY_MATCHMAKE|NO_FUEL\n' "$i"
    # An empty tank: watch the advert for a unit, collect it and start again, as a player does.
    printf 'if page NO_FUEL\nwait text NO_FUEL_WATCH_AD\ntap WatchAd\nwait text Reward earned\ntap AdvertClose\n'
    printf 'wait page MAIN\nwait 1\ntap RaceButton\nwait page OVERLAY_MATCHMAKE\nend\n'
    printf 'wait text MENU_MATCHMAKE_LAUNCHING\n'
    printf 'wait 4\ndown 0.5 0.5\nup\ndrive\nwait 7\ntap ToRewards\nwait 1\ntap ReturnToMenu\n'
    # The menu settles and is drawn, as on a player's screen, before its memory is read: off screen
    # nothing is drawn unless asked, so the reading would hang on whether the garage car had loaded
    # before the menu's one drawing of its own (the sky's reflection).
    printf 'wait scene scene_MainMenu\nwait page MAIN\nwait 2\nshot %s\nmemory\n' "$root/menu.png"
  done
} >"$script"
log="$root/soak.log"
if ! "${wrapper[@]}" "$drive" --data "$root/data" --account veteran --seed 1 "$script" </dev/null >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "soak: the races did not run through"
  exit 1
fi
python3 - "$log" "$races" <<'PY'
import re, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("memory:")]
races = int(sys.argv[2])
heap = [float(re.search(r"heap ([\d.]+) MB", l).group(1)) for l in lines]
rss = [float(re.search(r"resident ([\d.]+) MB", l).group(1)) for l in lines]
if len(heap) != races:
    sys.exit(f"soak: {len(heap)} memory readings for {races} races")
live = [l.split(":", 1)[1].strip() for l in open(sys.argv[1]) if l.startswith("live:")]
live += [""] * (len(heap) - len(live))
for i, (h, r, n) in enumerate(zip(heap, rss, live), 1):
    print(f"after race {i}: heap {h:.1f} MB, resident {r:.1f} MB" + (f"; live {n}" if n else ""))
grow = heap[-1] / heap[4] - 1
print(f"soak: after race 5 heap {heap[4]:.1f} MB, resident {rss[4]:.1f} MB; after race {races} heap "
      f"{heap[-1]:.1f} MB, resident {rss[-1]:.1f} MB ({grow * 100:+.1f} % heap)")
sys.exit(1 if grow > 0.05 else 0)
PY
