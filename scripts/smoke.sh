#!/usr/bin/env bash
# Starts the simulated analyser on a pseudo-terminal and the program against it; the
# program must come up, show the analyser and close by itself.
set -euo pipefail
source "$(dirname "$0")/simulator.sh"
sim=$1
program=$2
log=$(mktemp)
# A data folder of its own, so that the run touches nothing of the user's.
export XDG_DATA_HOME=$(mktemp -d)
trap 'kill ${SIM_PID:-} 2>/dev/null || true; rm -rf "$log" "$XDG_DATA_HOME"' EXIT
start_simulator "$sim"
"$program" --port "$SIM_PORT" --quit-after 8000 2>&1 | tee "$log"
grep -q "^device: Orvix III" "$log" || { echo "the program did not show the simulated analyser"; exit 1; }
