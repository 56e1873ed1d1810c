#!/usr/bin/env bash
# Builds the game and plays it in a native window, against the local
# catalogue server started here (the embedded default settings point at it).
# With --web it builds the web version instead and serves it on localhost,
# printing the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=native
if [ "${1:-}" = "--web" ]; then mode=web; shift; elif [ "${1:-}" = "--native" ]; then shift; fi
./scripts/setup.sh
if [ "$mode" = web ]; then
  server_pid=""
  if [ -x tools/catalogue_server/serve.sh ]; then
    tools/catalogue_server/serve.sh &
    server_pid=$!
    trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
  fi
  src/hosts/web/serve.sh
  exit
fi
cmake --preset native
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

server_pid=""
if [ -x tools/catalogue_server/serve.sh ]; then
  tools/catalogue_server/serve.sh &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
  # The game probes the server at once: wait (up to 5 s) until it answers.
  for _ in $(seq 50); do
    python3 -c 'import urllib.request; urllib.request.urlopen("http://127.0.0.1:8765/amfphp/gateway.php", timeout=1)' \
      2>/dev/null && break
    sleep 0.1
  done
fi

if [ -x build/native/src/hosts/native/escape_room ]; then
  build/native/src/hosts/native/escape_room "$@"
else
  echo "play: the native window host is not built yet; showing the demo scene headless instead"
  build/native/src/hosts/headless/room_runner --trace tests/headless/scripts/demo.txt
fi
