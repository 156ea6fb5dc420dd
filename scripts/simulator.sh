# Sourced by the run and smoke scripts: start_simulator PROGRAM [OPTIONS...] starts the simulated
# analyser on a pseudo-terminal and sets SIM_PID and SIM_PORT (its terminal's path).
start_simulator() {
  local out
  out=$(mktemp)
  "$1" --pty "${@:2}" >"$out" &
  SIM_PID=$!
  for _ in $(seq 50); do
    grep -q '^pty: ' "$out" && break
    sleep 0.1
  done
  SIM_PORT=$(sed -n 's/^pty: //p' "$out")
  rm -f "$out"
  [ -n "$SIM_PORT" ] || { echo "the simulator gave no pseudo-terminal" >&2; return 1; }
}
