#!/usr/bin/env bash
# Installs every Debian and npm package the project needs. Safe to run again:
# it only asks apt for what is missing, and runs apt-get update at most once.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  cmake ninja-build g++ pkg-config git
  libgtest-dev libgmock-dev
  libcairo2-dev libsdl2-dev libsdl2-mixer-dev libcurl4-openssl-dev libpugixml-dev libstb-dev
  fonts-dejavu-core python3 python3-fonttools python3-brotli
  emscripten binaryen node-terser
  chromium xvfb xauth
)

missing=()
for p in "${DEBIAN_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm: the machine's own when it has them (a Node.js build that
# bundles npm conflicts with Debian's npm package), else Debian's.
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Browser tests drive Debian's chromium through playwright-core (no browser download).
if [ -f tests/web/package.json ] && [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && npm install --no-audit --no-fund --loglevel=error)
fi
