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
# A data folder of its own, so that the run touches nothing of the user's.
export XDG_DATA_HOME=$(mktemp -d)
"$program" --port "$port" --quit-after 8000 2>&1 | tee "$out.log"
grep -q "^device: Orvix III" "$out.log" || { echo "the program did not show the simulated analyser"; exit 1; }
rm -rf "$XDG_DATA_HOME"
rm -f "$out.log"
