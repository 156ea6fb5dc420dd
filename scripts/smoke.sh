#!/usr/bin/env bash
# Starts the simulated analyser on a pseudo-terminal and the program against it; the
# program must come up, show the analyser and close by itself. Then once more without a
# port: the start-up waits in the connection settings window, and the timed close must still
# end the program and write its settings.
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

settings="$XDG_DATA_HOME/velor/orvixII/velor.ini"
grep -q "^Com=$SIM_PORT" "$settings" && { echo "a port for one run was written to the settings"; exit 1; }
printf '[Settings]\r\nCom=\r\n' >"$settings"
timeout 60 "$program" --quit-after 2000 >"$log" 2>&1 || { cat "$log"; echo "the program did not end during its start-up"; exit 1; }
grep -q "^RS485=False" "$settings" || { cat "$settings"; echo "the settings were not written on the way out"; exit 1; }
