#!/usr/bin/env bash
# Size of the web build's first load and its time to the first frame.
# Needs the web build (cmake --preset web && cmake --build --preset web).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm install --no-audit --no-fund --loglevel=error)
fi
node "$root/bench/web/first_load.js" "${1:-$root/build/web/site}"
node "$root/bench/web/title_start.js" "${1:-$root/build/web/site}"
