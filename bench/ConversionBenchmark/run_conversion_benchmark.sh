#!/usr/bin/env bash
# Converts generated version-2 databases with the built DatabaseConverter, with -o and in place, and
# compares each with its floor measured in the same run: SQLCipher copying the same record sets by
# itself with the same indexes (and, for the run in place, first copying the file as the backup is);
# shows that peak memory does not grow with the number of record sets; then opens the converted
# file as the application does.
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

# Runs the converter on a fresh copy, in place or (with a third argument) with -o; prints
# "seconds peak-kilobytes".
convert_once() {
  rm -f "$work/run.db" "$work/run.db.backup" "$work/out.db"
  cp "$1" "$work/run.db"
  local output=()
  [ "${2:-}" = "-o" ] && output=(-o "$work/out.db")
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$converter" "$work/run.db" "$work/config.db" "${output[@]}" >/dev/null 2>&1
  cat "$work/time.txt"
}

# The floor; with "copy" it first copies the source file as a conversion in place does.
floor_once() {
  rm -f "$work/floor.db" "$work/floor-copy.db"
  if [ "${2:-}" = "copy" ]; then "$floor" "$1" "$work/floor.db" "$work/floor-copy.db"; else "$floor" "$1" "$work/floor.db"; fi
}

generate "$recordsets" "$work/source.db"
echo "record sets: $recordsets (schema version 2, 48 signals each, $(du -m "$work/source.db" | cut -f1) MB), $runs runs each, taking turns"
output_times=(); place_times=(); floor_times=(); floor_copy_times=(); peaks=()
for _ in $(seq "$runs"); do
  read -r seconds _ < <(convert_once "$work/source.db" -o)
  output_times+=("$seconds")
  floor_times+=("$(floor_once "$work/source.db")")
  read -r seconds peak < <(convert_once "$work/source.db")
  place_times+=("$seconds"); peaks+=("$peak")
  floor_copy_times+=("$(floor_once "$work/source.db" copy)")
done

summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "min %.2f s, median %.2f s, max %.2f s", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a/b}'; }
echo "converter -o (build the new database):          $(summary "${output_times[@]}")"
echo "floor (INSERT ... SELECT, the same indexes):     $(summary "${floor_times[@]}")"
echo "converter in place (backup, build, in the file): $(summary "${place_times[@]}")"
echo "floor plus the copy of the file:                 $(summary "${floor_copy_times[@]}")"
echo "ratio -o/floor (medians): $(ratio "$(median "${output_times[@]}")" "$(median "${floor_times[@]}")")  (goal: at most 1.3)"
echo "ratio in place/floor plus copy (medians): $(ratio "$(median "${place_times[@]}")" "$(median "${floor_copy_times[@]}")")  (goal: at most 2.0)"
echo "peak memory of the converter in place: $(median "${peaks[@]}") KiB"
# The last run's result is the converted file.
echo "through the application's layer, on the converted file:"
"$application" "$work/run.db" "$work/config.db" | sed 's/^/  /'

small=100000; large=400000
generate "$small" "$work/small.db"
generate "$large" "$work/large.db"
read -r _ small_peak < <(convert_once "$work/small.db")
read -r _ large_peak < <(convert_once "$work/large.db")
echo "peak memory in place, $small record sets: $small_peak KiB; $large record sets: $large_peak KiB;" \
     "difference $(awk -v a="$small_peak" -v b="$large_peak" 'BEGIN {printf "%.1f", (b-a)*100/a}') % (goal: within 10 %)"
