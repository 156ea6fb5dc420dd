#!/usr/bin/env bash
# Builds the program and starts it. With no port named it talks to the simulated analyser
# on a pseudo-terminal; "scripts/run.sh /dev/ttyUSB0" talks to a real analyser.
# ORVIX_SIM_OPTIONS passes options to the simulator, for example the slot modules:
#   ORVIX_SIM_OPTIONS="--slots elch,multi,temp" scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF
cmake --build build-release --parallel
bin=build-release/bin
if [ $# -gt 0 ]; then
  exec "$bin/orvix_II" --port "$1"
fi
# A person trying the program finds a few flash-card reports (Flash card > Reports open).
data="${XDG_DATA_HOME:-$HOME/.local/share}/velor/orvixII"
reports="$data/reports"
if [ -z "$(ls -A "$reports" 2>/dev/null)" ]; then
  # The program fills only a data folder it makes itself with its language files; one made here
  # for the reports gets them as the program would give them.
  [ -d "$data" ] || { mkdir -p "$data" && cp "$bin"/*.lng "$data"/; }
  "$bin/orvix-sim" --write-reports "$reports" >/dev/null && echo "Sample flash-card reports in $reports"
fi
source scripts/simulator.sh
trap 'kill ${SIM_PID:-} 2>/dev/null || true' EXIT
# shellcheck disable=SC2086 # the options are words
start_simulator "$bin/orvix-sim" ${ORVIX_SIM_OPTIONS:-}
echo "Simulated analyser on $SIM_PORT"
"$bin/orvix_II" --port "$SIM_PORT"
