#!/usr/bin/env bash
# Plays the game against the local catalogue server started here (the
# embedded default settings point at it):
#   ./scripts/play.sh          native window (SDL2)
#   ./scripts/play.sh --web    serves the web build on localhost and prints the address
# Further arguments go to the native program (e.g. --settings FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=native
if [ "${1:-}" = "--web" ]; then
  mode=web
  shift
fi
./scripts/setup.sh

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

if [ "$mode" = web ]; then
  src/hosts/web/serve.sh
  exit $?
fi

cmake --preset native
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"
build/native/src/hosts/native/escape_room "$@"
