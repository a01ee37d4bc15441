#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitized/ (or
# $BUILD_DIR) and runs the tests there. The first report stops the program that made it, and the
# run stops at the first test that fails. Reports of child processes (the tools the end-to-end tests
# run) are collected as well, so a report fails the run even where a test expects a failing tool.
# Left out: Qt's own SQL suite, which preloads our driver into Qt's uninstrumented test programs,
# and the converter under valgrind (label memcheck), which cannot run an AddressSanitizer build.
# SANITIZERS="thread" (with another BUILD_DIR) runs ThreadSanitizer instead, by hand.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitizers="${SANITIZERS:-address;undefined;float-cast-overflow}"
build="${BUILD_DIR:-$root/build-sanitized}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DQUORIN_SANITIZERS="$sanitizers" -DQUORIN_SANITIZE_SQLCIPHER=OFF -DQUORIN_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$build" -j"$(nproc)"

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
suppressions="$root/scripts/sanitizer-suppressions"
common="halt_on_error=1:print_stacktrace=1:log_path=$reports/report"
export ASAN_OPTIONS="$common:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="$common"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="$common:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
# Fewer fault points and kills than the normal run: every program runs several times slower here.
export QUORIN_CONVERTER_FAULT_POINTS="${QUORIN_CONVERTER_FAULT_POINTS:-2}"
export QUORIN_CRASH_KILLS="${QUORIN_CRASH_KILLS:-3}"

cd "$build"
status=0
ctest --output-on-failure --stop-on-failure -j"$(nproc)" -LE "qt-sql-suite|memcheck" || status=$?
# A log holding only the list of suppressions used is no finding.
if grep -lqE 'ERROR: |runtime error' "$reports"/* 2>/dev/null; then
  for report in $(grep -lE 'ERROR: |runtime error' "$reports"/*); do
    echo "== $report"
    cat "$report"
  done
  echo "test-sanitized: the sanitizers reported the findings above" >&2
  status=1
fi
exit $status
