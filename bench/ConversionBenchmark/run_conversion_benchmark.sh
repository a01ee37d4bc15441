#!/usr/bin/env bash
# Converts generated version-2 databases with the built DatabaseConverter and compares its speed
# with SQLCipher copying the same record sets by itself; shows that peak memory does not grow
# with the number of record sets; then opens the converted file as the application does.
#   bench/ConversionBenchmark/run_conversion_benchmark.sh [record sets] [runs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
recordsets="${1:-200000}"
runs="${2:-3}"
generator="$build/tools/SampleDatabaseGenerator/SampleDatabaseGenerator"
converter="$build/tools/DatabaseConverter/DatabaseConverter"
floor="$build/bench/ConversionBenchmark/RecordSetCopyFloor"
application="$build/bench/ApplicationOpenBenchmark/ApplicationOpenBenchmark"
for program in "$generator" "$converter" "$floor" "$application"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: scripts/install-deps.sh installs it"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate() { "$generator" --schema-version 2 --recordsets "$1" --config "$work/config.db" "$2" >/dev/null; }

# Runs the converter on a fresh copy; prints "seconds peak-kilobytes".
convert_once() {
  cp "$1" "$work/run.db"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$converter" "$work/run.db" "$work/config.db" >/dev/null 2>&1
  cat "$work/time.txt"
}

floor_once() {
  rm -f "$work/floor.db"
  "$floor" "$1" "$work/floor.db"
}

generate "$recordsets" "$work/source.db"
echo "record sets: $recordsets (schema version 2, 48 signals each), $runs runs each"
conv_times=(); floor_times=(); peaks=()
for _ in $(seq "$runs"); do
  read -r seconds peak < <(convert_once "$work/source.db")
  conv_times+=("$seconds"); peaks+=("$peak")
  floor_times+=("$(floor_once "$work/source.db")")
done

summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "min %.2f s, median %.2f s, max %.2f s", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
conv_median="$(median "${conv_times[@]}")"
floor_median="$(median "${floor_times[@]}")"
echo "converter (whole run):      $(summary "${conv_times[@]}"), $(awk -v n="$recordsets" -v t="$conv_median" 'BEGIN {printf "%d", n/t}') record sets/s"
echo "floor (SQLCipher INSERT ... SELECT, then CREATE INDEX): $(summary "${floor_times[@]}"), $(awk -v n="$recordsets" -v t="$floor_median" 'BEGIN {printf "%d", n/t}') record sets/s"
echo "ratio converter/floor (medians): $(awk -v a="$conv_median" -v b="$floor_median" 'BEGIN {printf "%.2f", a/b}')  (goal: at most 3)"
echo "peak memory of the converter: $(median "${peaks[@]}") KiB"
# The last run's result is the converted file.
echo "through the application's layer, on the converted file:"
"$application" "$work/run.db" "$work/config.db" | sed 's/^/  /'

small=100000; large=400000
generate "$small" "$work/small.db"
generate "$large" "$work/large.db"
read -r _ small_peak < <(convert_once "$work/small.db")
read -r _ large_peak < <(convert_once "$work/large.db")
echo "peak memory, $small record sets: $small_peak KiB; $large record sets: $large_peak KiB;" \
     "difference $(awk -v a="$small_peak" -v b="$large_peak" 'BEGIN {printf "%.1f", (b-a)*100/a}') % (goal: within 10 %)"
