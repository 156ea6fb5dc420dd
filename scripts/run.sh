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
out=$(mktemp)
"$bin/orvix-sim" --pty >"$out" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 50); do
  grep -q '^pty: ' "$out" && break
  sleep 0.1
done
port=$(sed -n 's/^pty: //p' "$out")
echo "Simulated analyser on $port"
"$bin/orvix_II" --port "$port"
