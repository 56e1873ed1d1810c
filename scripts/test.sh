#!/usr/bin/env bash
# Runs every test: the native build, the sanitizer build, and (when the web
# host is present) the web build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

echo "== native build and tests"
cmake --preset native
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== sanitizer build and tests (ASan + UBSan)"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

if [ -f src/hosts/web/CMakeLists.txt ]; then
  echo "== web build and browser tests"
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web
  cmake --build --preset web -j "$jobs"
  if [ -f tests/web/run.sh ]; then ./tests/web/run.sh; fi
fi
echo "== all tests passed"
