#!/usr/bin/env bash
# Plays every script of tests/play/ with the release build, off screen and with no sound card;
# fails on the first script that fails. Each script starts on a fresh data folder, with the options
# its first line gives after "# options:" (for example "--account veteran"). Pictures that scripts
# take land under build/shots/. Then two games race each other live (tools/play_rooms.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
drive=build/release/bin/dravik-drive
if [[ ! -x "$drive" ]]; then
  echo "ci_boot: $drive is missing; build the release first (./run --build-only)" >&2
  exit 1
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for script in tests/play/*.drive; do
  echo "== $script"
  data=$(mktemp -d -p "$root")
  read -r first <"$script" || true
  options=()
  if [[ "$first" == "# options:"* ]]; then read -r -a options <<<"${first#\# options:}"; fi
  timeout 120 "$drive" --data "$data" "${options[@]}" "$script" </dev/null
done
# Two games race each other through one room service; then one loses the service in mid-race; then
# the master leaves while the race loads.
echo "== tools/play_rooms.sh"
tools/play_rooms.sh
echo "== tools/play_rooms.sh --disconnect"
tools/play_rooms.sh --disconnect
# The master quits while the race loads: the other game takes its car and bots over and finishes.
echo "== tools/play_rooms.sh --master-leaves"
tools/play_rooms.sh --master-leaves
