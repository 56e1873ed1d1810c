#!/usr/bin/env bash
# The web benchmarks, printing figures only: the first visit's files and bytes
# on the wire (first_load.js), our title against a peer framework's first
# frame (peer.js), Lighthouse (lighthouse.js), the title's start-up tasks
# (title_start.js), the start-up's long tasks and what ran in them (long_tasks.js)
# and the play screen idle and during a pickup (idle.js). Needs the web build
# (cmake --preset web && cmake --build --preset web). Each can run alone:
# node bench/web/NAME.js [SITE].
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site="${1:-$root/build/web/site}"
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm install --no-audit --no-fund --loglevel=error)
fi
# The peer page's framework and Lighthouse, pinned in package.json, installed at bench time.
if [ ! -d "$here/node_modules/phaser" ] || [ ! -d "$here/node_modules/lighthouse" ]; then
  (cd "$here" && npm install --no-audit --no-fund --loglevel=error)
fi
node "$here/first_load.js" "$site"
echo
node "$here/peer.js" "$site"
echo
node "$here/lighthouse.js" "$site"
echo
node "$here/title_start.js" "$site"
echo
node "$here/long_tasks.js" "$site"
echo
node "$here/idle.js" "$site"
