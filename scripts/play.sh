#!/usr/bin/env bash
# Builds the game and plays it in a native window, against the local
# catalogue server started here (the embedded default settings point at it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset native
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

server_pid=""
if [ -x tools/catalogue_server/serve.sh ]; then
  tools/catalogue_server/serve.sh &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi

if [ -x build/native/src/hosts/native/escape_room ]; then
  build/native/src/hosts/native/escape_room "$@"
else
  echo "play: the native window host is not built yet; showing the demo scene headless instead"
  build/native/src/hosts/headless/room_runner --trace tests/headless/scripts/demo.txt
fi
