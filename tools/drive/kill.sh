#!/usr/bin/env bash
# Kills the game at random moments of play and starts it again on the same data folder. The first start
# makes a veteran player and plays one race to the end; then, KILLS times, a start plays random touches
# (races, the shop, the garage, claims) and is killed (SIGKILL) after a random while. Fails when a start does not reach the main menu or
# stops on its own, when the player's account changes, or when the server's record holds less than it
# had confirmed: the server's last answered sequence number, its ghosts and races finished never go down
# (the first race, which the game showed as finished, stays recorded). A last start, not killed, must
# reach the main menu.
#   tools/drive/kill.sh [KILLS] [--drive PROGRAM] [--seed S] [--longest SECONDS] [--keep]
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

kills=100 drive=build/release/bin/dravik-drive seed=1 longest=40 keep=0
MENU_WITHIN=20  # wall seconds a start may take to the main menu
while (($#)); do
  case "$1" in
    --drive) drive="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --longest) longest="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) kills="$1"; shift ;;
  esac
done
[[ -x "$drive" ]] || { echo "kill.sh: $drive is missing; build the dravik-drive target first" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
root=$(mktemp -d)
((keep)) || trap 'rm -rf "$root"' EXIT
data="$root/data"
mkdir -p "$data"
RANDOM=$seed

race() {  # one quick race from the main menu back to it; "memory" marks it as confirmed
  # The running event's promo, once a data folder: a start killed before it showed meets it later.
  printf 'wait 1\nif page DYNAMIC_POPUP\ntap Close\nwait 0.5\nend\ntap RaceButton\nwait page OVERLAY_MATCHMAKE\nwait text MENU_MATCHMAKE_LAUNCHING\n'
  printf 'wait 4\ndown 0.5 0.5\nup\ndrive\nwait 7\ntap ToRewards\nwait 1\ntap ReturnToMenu\n'
  printf 'wait scene scene_MainMenu\nwait page MAIN\nmemory\n'
}
{
  printf 'wait scene scene_Preload\ntap ConsentAccept\nwait scene scene_MainMenu\nwait page MAIN\n'
  race
} >"$root/first.drive"
{
  # "tree" marks the main menu as reached.
  printf 'wait scene scene_MainMenu\nwait page MAIN\ntree\n'
  # Races spend fuel, which comes back at a car's pace of game minutes, so the later starts play at
  # random (a race among it when fuel is left) rather than from race to race.
  printf 'monkey 400\n'
} >"$root/play.drive"

# The server's record of the one player: players, the player's last sequence number, ghosts kept and
# multiplayer races finished, as "players sequence ghosts races".
record() {
  python3 - "$data/server/accounts.sqlite" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=rw", uri=True)
players = db.execute("select count(*) from players").fetchone()[0]
row = db.execute("select id, last_sequence from players order by id limit 1").fetchone()
if row is None:
    print(players, 0, 0, 0)
    sys.exit()
ghosts = db.execute("select count(*) from ghosts where player = ?", (row[0],)).fetchone()[0]
body = db.execute("select body from documents where player = ? and name = 'identity'", (row[0],)).fetchone()
races = json.loads(body[0]).get("statistics", {}).get("multiplayerRacesFinished", 0) if body else 0
print(players, row[1], ghosts, races)
PY
}

if ! "$drive" --data "$data" --account veteran --seed "$seed" "$root/first.drive" </dev/null >"$root/first.log" 2>&1; then
  tail -n 30 "$root/first.log"
  echo "kill: the first start did not race"
  exit 1
fi
read -r players sequence ghosts races < <(record)
echo "kill: after the first start: $players player, sequence $sequence, $ghosts ghosts, $races races"

fail() {
  echo "kill: $1 (kill $k; logs in $root)"
  trap - EXIT
  exit 1
}
menus=0 confirmedTotal=0 selfEnded=0
for ((k = 1; k <= kills; k++)); do
  log="$root/run$k.log"
  # A moment anywhere from the start's first frames to the middle of the second race or the monkey.
  wait_ms=$((200 + (RANDOM * 32768 + RANDOM) % (longest * 1000)))
  "$drive" --data "$data" --account veteran --seed $((seed * 1000 + k)) "$root/play.drive" </dev/null >"$log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null
  else
    # It ended before the kill: only a clean end of the whole script is a pass.
    wait "$pid"
    rc=$?
    ((rc == 0)) || { tail -n 30 "$log"; fail "the game stopped on its own with $rc"; }
    selfEnded=$((selfEnded + 1))
  fi
  if grep -q '^scene: ' "$log"; then
    menus=$((menus + 1))
  elif ((wait_ms > MENU_WITHIN * 1000)); then
    tail -n 30 "$log"
    fail "the start did not reach the main menu in $MENU_WITHIN s"
  fi
  confirmed=$(grep -c '^memory:' "$log")
  confirmedTotal=$((confirmedTotal + confirmed))
  read -r p s g r < <(record)
  ((p == 1)) || fail "the server has $p players: a start made a new account"
  ((s >= sequence)) || fail "the last sequence number went back from $sequence to $s"
  ((g >= ghosts + confirmed)) || fail "$confirmed races were confirmed, yet the ghosts went from $ghosts to $g"
  ((r >= races + confirmed)) || fail "$confirmed races were confirmed, yet the races finished went from $races to $r"
  printf 'kill %3d at %6.3f s: menu %s, %d races confirmed; sequence %d, ghosts %d, races %d\n' "$k" \
    "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))" "$(grep -q '^scene: ' "$log" && echo yes || echo no)" \
    "$confirmed" "$s" "$g" "$r"
  sequence=$s ghosts=$g races=$r
done

# Once more to the main menu, as a player who comes back after all that.
printf 'wait scene scene_MainMenu\nwait page MAIN\ntree\n' >"$root/last.drive"
if ! "$drive" --data "$data" --account veteran --seed "$seed" "$root/last.drive" </dev/null >"$root/last.log" 2>&1; then
  tail -n 30 "$root/last.log"
  fail "the start after the last kill did not reach the main menu"
fi
read -r p s g r < <(record)
((p == 1 && s >= sequence && g >= ghosts && r >= races)) || fail "the last start lost the record ($p players, sequence $s, $g ghosts, $r races)"
echo "kill: $kills kills, $menus of them after the main menu showed, $selfEnded runs ended before their kill," \
  "$confirmedTotal races confirmed and all kept; the server holds sequence $s, $g ghosts, $r races"
