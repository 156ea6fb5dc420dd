#!/usr/bin/env bash
# Builds the program and starts it. With no port named it talks to the simulated analyser
# on a pseudo-terminal; "scripts/run.sh /dev/ttyUSB0" talks to a real analyser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF
cmake --build build-release --parallel
bin=build-release/bin
if [ $# -gt 0 ]; then
  exec "$bin/orvix_II" --port "$1"
fi
source scripts/simulator.sh
trap 'kill ${SIM_PID:-} 2>/dev/null || true' EXIT
start_simulator "$bin/orvix-sim"
echo "Simulated analyser on $SIM_PORT"
"$bin/orvix_II" --port "$SIM_PORT"
