#!/usr/bin/env bash
# The native window's share of a core while idle, under Xvfb, on the title
# and on the play screen (reached by two taps), measured over a few seconds
# of real time after the screen has settled. Prints figures, never fails.
#   bench/scene/idle_cpu.sh [ESCAPE_ROOM_BINARY] [SECONDS]
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$root/build/native/src/hosts/native/escape_room}"
seconds="${2:-5}"
if ! command -v xvfb-run > /dev/null; then
  echo "idle_cpu: xvfb-run is not installed (scripts/setup.sh installs it)"
  exit 0
fi
if [ ! -x "$exe" ]; then
  echo "idle_cpu: no native build at $exe"
  exit 0
fi

# Runs the window with the given injections, waits for it to settle, and
# prints the CPU time it used over the next $seconds seconds as a share.
measure() {
  local name="$1" injections="$2"
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    exe="$1"; seconds="$2"; shift 2
    cd "$(mktemp -d)"
    "$exe" --no-browser --seed 1 "$@" > /dev/null 2>&1 &
    pid=$!
    ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
    sleep 4
    t0=$(ticks); w0=$(date +%s.%N)
    sleep "$seconds"
    t1=$(ticks); w1=$(date +%s.%N)
    kill "$pid" 2> /dev/null; wait "$pid" 2> /dev/null
    echo "$t0 $t1 $w0 $w1 $(getconf CLK_TCK)"
  ' _ "$exe" "$seconds" $injections |
    awk -v name="$name" '{ printf "%-22s %5.1f%% of a core over %.1f s\n", name, 100 * ($2 - $1) / $5 / ($4 - $3), $4 - $3 }'
}

echo "native window under Xvfb, idle: $exe"
measure "title, idle" ""
# The play button, then the how-to-play screen's skip button, as the runner's scripts tap them.
measure "play screen, idle" "--inject 30:tap:401,206 --inject 40:tap:655,432"
