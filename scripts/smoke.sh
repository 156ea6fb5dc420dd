#!/usr/bin/env bash
# Starts the simulated analyser on a pseudo-terminal and the program against it; the
# program must come up, talk to the analyser and close by itself.
set -euo pipefail
sim=$1
program=$2
out=$(mktemp)
"$sim" --pty >"$out" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true; rm -f "$out"' EXIT
for _ in $(seq 50); do
  grep -q '^pty: ' "$out" && break
  sleep 0.1
done
port=$(sed -n 's/^pty: //p' "$out")
[ -n "$port" ] || { echo "simulator gave no pseudo-terminal"; exit 1; }
"$program" --port "$port" --quit-after 1500 2>&1 | tee "$out.log"
grep -q "The analyser answered" "$out.log" || { echo "the program got no answer from the simulator"; exit 1; }
rm -f "$out.log"
