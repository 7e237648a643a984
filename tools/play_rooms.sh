#!/usr/bin/env bash
# Two games race each other live: one dravik-server and two release dravik-drive on their own data
# folders, at the wall clock's pace, both playing tests/play/rooms/meet.drive. Passes when both
# scripts pass and both games list the racers in the same order. Further options go to dravik-server
# (for example --room-delay 150 --room-jitter 40 --room-loss 5).
# With --disconnect, one game plays tests/play/rooms/disconnect.drive instead, and the server is
# stopped in mid-race and started again once the game is back in the menu.
# With --master-leaves, game a (tests/play/rooms/leader_leaves.drive) opens the room and quits while
# the race loads; game b (tests/play/rooms/takeover.drive) joins it, inherits the room and races the
# leaver's car and bots to the line. Passes when every racer in b's result has a time.
# Each game runs in its own folder under build/rooms/, where its log and pictures land.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# DRAVIK_BIN picks other programs (the test build's, say); the release build's by default.
bin=${DRAVIK_BIN:-$PWD/build/release/bin}
disconnect=0
leaves=0
if [[ "${1:-}" == "--disconnect" ]]; then
  disconnect=1
  shift
elif [[ "${1:-}" == "--master-leaves" ]]; then
  leaves=1
  shift
fi
for program in dravik-server dravik-drive; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "play_rooms: $bin/$program is missing; build the release first (./run --build-only)" >&2
    exit 1
  fi
done
out=build/rooms
rm -rf "$out"
mkdir -p "$out"
root=$(mktemp -d)
server=""
stop_server() {
  if [[ -n "$server" ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
}
trap 'stop_server; rm -rf "$root"' EXIT

key=$(od -An -N64 -tx1 /dev/urandom | tr -d ' \n')
port=0
room=0
start_server() {
  "$bin/dravik-server" --port "$port" --room-port "$room" --data "$root/server" --signing-key "$key" \
    --new-accounts veteran "$@" >>"$out/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    grep -q "room service on udp port" "$out/server.log" && break
    kill -0 "$server" 2>/dev/null || { cat "$out/server.log" >&2; exit 1; }
    sleep 0.1
  done
  port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$out/server.log" | tail -1)
  room=$(sed -n 's/^room service on udp port \([0-9]*\)$/\1/p' "$out/server.log" | tail -1)
  [[ -n "$port" && -n "$room" ]] || { echo "play_rooms: the server did not start" >&2; cat "$out/server.log" >&2; exit 1; }
}
start_server "$@"

who_plays=(a b)
script=$PWD/tests/play/rooms/meet.drive
if ((disconnect)); then
  who_plays=(a)
  script=$PWD/tests/play/rooms/disconnect.drive
fi
games=()
play() {  # who script
  mkdir -p "$root/$1" "$out/$1"
  echo "$key" >"$root/$1/signing_key"
  (cd "$out/$1" && exec timeout 240 "$bin/dravik-drive" --real-time --data "$root/$1" \
    --server "http://127.0.0.1:$port/" --room-port "$room" --seed 7 "$2" >"../$1.log" 2>&1 </dev/null) &
  games+=($!)
}
if ((leaves)); then
  # a opens the room, so that it is its master; b joins once a waits there.
  play a "$PWD/tests/play/rooms/leader_leaves.drive"
  until grep -qF "shot leader_alone.png" "$out/a.log" 2>/dev/null; do
    kill -0 "${games[0]}" 2>/dev/null || break
    sleep 0.2
  done
  play b "$PWD/tests/play/rooms/takeover.drive"
else
  for who in "${who_plays[@]}"; do play "$who" "$script"; done
fi

# Waits until the game's log shows the line, or the game has ended.
await_line() {
  until grep -qF "$1" "$out/a.log"; do
    kill -0 "${games[0]}" 2>/dev/null || return 1
    sleep 0.2
  done
}
if ((disconnect)); then
  if await_line "shot disconnect_racing.png"; then
    echo "play_rooms: stopping the server in mid-race"
    stop_server
    if await_line "shot disconnect_menu.png"; then
      echo "play_rooms: starting the server again"
      start_server "$@"
    fi
  fi
fi

failed=0
for game in "${games[@]}"; do wait "$game" || failed=1; done
if ((failed)); then
  echo "play_rooms: a game failed its script; see $out/" >&2
  for who in "${who_plays[@]}"; do tail -5 "$out/$who.log" >&2; done
  exit 1
fi
if ((disconnect)); then
  echo "play_rooms: the race stopped under the notice, the menu came back and the next race paused"
  exit 0
fi
# The result list: each row's place, name and time as the result screen shows them.
order() {
  sed -n 's,^  text "\([^"]*\)".* [^ ]*/Rows/Row\([0-9]*\)/\(Name\|Time\) at .*,\2 \3 \1,p' "$1" |
    awk '{ row = $1; kind = $2; $1 = $2 = ""; sub(/^ +/, ""); if (kind == "Name") name[row] = $0; else time[row] = $0 }
         END { for (r = 1; r in name; ++r) print r ". " name[r] "  " time[r] }'
}
order "$out/b.log" >"$out/b.order"
if ((leaves)); then
  echo "game b lists:"; cat "$out/b.order"
  rows=$(wc -l <"$out/b.order")
  if ((rows != 4)) || grep -qv '[0-9]:[0-9][0-9]' "$out/b.order"; then
    echo "play_rooms: the game that inherited the room does not list four racers with their times" >&2
    exit 1
  fi
  echo "play_rooms: the master left while loading; its car and bots were taken over and finished"
  exit 0
fi
order "$out/a.log" >"$out/a.order"
echo "game a lists:"; cat "$out/a.order"
echo "game b lists:"; cat "$out/b.order"
if [[ ! -s "$out/a.order" ]] || ! cmp -s "$out/a.order" "$out/b.order"; then
  echo "play_rooms: the games do not list the same result" >&2
  exit 1
fi
echo "play_rooms: both games met, raced and list the same result"
