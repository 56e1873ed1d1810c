#!/usr/bin/env bash
# Runs the browser tests against the web build (build/web/site by default),
# serving it on a loopback port; screenshots go to build/web/screenshots.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build/web/site}"
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm install --no-audit --no-fund --loglevel=error)
fi
if [ ! -f "$site/room.wasm" ]; then
  echo "run.sh: no web build at $site (cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
# The table of hostile inputs, written as files by the native build, so the page
# gets the very bytes the native tests use.
hostile="$root/build/web/hostile"
rm -rf "$hostile" && mkdir -p "$hostile"
"$root/build/native/tests/hostile/hostile_inputs" "$hostile"
node "$here/browser_test.js" "$site" "$root/build/web/screenshots" \
  "$root/build/native/src/hosts/headless/runner/room_runner" "$hostile"
# The whole level, as the runner plays it, played again on the phone build with touch.
points="$root/build/web/level_points.txt"
(cd "$root/build/web" && "$root/build/native/src/hosts/headless/runner/room_runner" --seed 1 \
  --points "$points" --events "$root/build/web/level_events.txt" "$root/tests/headless/scripts/room_level.txt" > /dev/null)
node "$here/play_points.js" "$site" "$points" "$root/build/web/screenshots/level" "screen cong"
# The game's own events on the phone build are the runner's, line for line.
if diff -u "$root/build/web/level_events.txt" "$root/build/web/screenshots/level/events.txt" > "$root/build/web/level_events.diff"; then
  echo "ok   - the level's events on the phone build equal the runner's"
else
  echo "FAIL - the level's events on the phone build differ from the runner's:"
  head -20 "$root/build/web/level_events.diff"
  exit 1
fi
# The same script played by the page itself (?script=PATH), its events handed back.
node "$here/script_query_test.js" "$site" "$points" "$root/build/web/level_events.txt"
# The catalogue and the walkthrough, against the local catalogue server and a stand-in player.
node "$here/extras_test.js" "$site" "$root/build/web/screenshots/extras"
