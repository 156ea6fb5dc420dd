#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# ccache, when a developer machine has it, lets several checkouts share compiled objects.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# How long each step took, printed at the end (and on failure), so that a change that makes the
# run much slower is seen.
started=$SECONDS
times=()
step=""
begin() { step=$1 step_start=$SECONDS; }
end() { times+=("$(printf '%-9s %5d s%s' "$step" $((SECONDS - step_start)) "${1:-}")"); step=""; }
report() {
  [ -z "$step" ] || end " (failed)"
  printf '%s\n' "--- time taken on $(nproc) cores" "${times[@]}" "$(printf '%-9s %5d s' total $((SECONDS - started)))"
}
trap report EXIT
begin configure
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIX_SANITIZE=ON "${launcher[@]}"
end
begin build
cmake --build build-test --parallel
end
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
begin tests
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" --timeout 300
end
