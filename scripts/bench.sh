#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: the link against the simulated analyser, the
# flash-card reports against the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIX_TESTS=OFF -DORVIX_BENCH=ON
cmake --build build-bench --parallel --target link_bench cpu_window_bench ir_bench report_bench settings_bench results_bench memory_bench slot_module_bench logger_bench displays_bench dkm_screen_bench standalone_ir_bench cycle_bench newer_ir_bench orvix-sim
build-bench/bin/link_bench "$@"
build-bench/bin/cpu_window_bench "$@"
build-bench/bin/ir_bench "$@"
build-bench/bin/report_bench "$@"
build-bench/bin/settings_bench "$@"
build-bench/bin/results_bench "$@"
build-bench/bin/memory_bench "$@"
build-bench/bin/slot_module_bench "$@"
build-bench/bin/logger_bench "$@"
build-bench/bin/displays_bench "$@"
build-bench/bin/dkm_screen_bench "$@"
build-bench/bin/standalone_ir_bench "$@"
build-bench/bin/cycle_bench "$@"
build-bench/bin/newer_ir_bench "$@"
