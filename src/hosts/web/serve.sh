#!/usr/bin/env bash
# Builds the web version and serves it on this machine; prints the address.
# PORT chooses the port (default 8080). Browsers keep the offline copy only
# for pages from localhost or https, so the page is served on the loopback.
# The server sends ETags (the offline worker's install then costs 304s, not a
# second copy) and brotli or gzip; README.md says what another server needs.
set -euo pipefail
cd "$(dirname "$0")/../../.."
jobs=$(nproc 2>/dev/null || echo 2)
# The native build provides the build-time tools (the art importer) the web build uses.
cmake --preset native
cmake --build --preset native -j "$jobs"
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web -j "$jobs"
exec node tests/web/server.js build/web/site "${PORT:-8080}"
