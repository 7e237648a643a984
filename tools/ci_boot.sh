#!/usr/bin/env bash
# Plays every script of tests/play/ with the release build, off screen and with no sound card;
# fails on the first script that fails. Pictures that scripts take land under build/shots/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
drive=build/release/bin/dravik-drive
if [[ ! -x "$drive" ]]; then
  echo "ci_boot: $drive is missing; build the release first (./run --build-only)" >&2
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in tests/play/*.drive; do
  echo "== $script"
  timeout 120 "$drive" --data "$data" "$script" </dev/null
done
