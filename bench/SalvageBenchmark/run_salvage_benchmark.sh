#!/usr/bin/env bash
# Salvages a generated database with the built DatabaseConverter and compares its time with a plain
# conversion of the same file, measured in the same run: once with one page of the record-set table
# damaged, so that its rows all come through the recovery (the case that counts), and once intact.
# Then shows that the salvage's peak memory does not grow with the file (pages are decrypted as
# SQLite asks for them).
#   bench/SalvageBenchmark/run_salvage_benchmark.sh [record sets] [runs] [small] [large]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
recordsets="${1:-200000}"
runs="${2:-3}"
small="${3:-100000}"
large="${4:-400000}"
generator="$build/tools/SampleDatabaseGenerator/SampleDatabaseGenerator"
converter="$build/tools/DatabaseConverter/DatabaseConverter"
for program in "$generator" "$converter"; do
  [ -x "$program" ] || { echo "missing $program: build first (scripts/build.sh)"; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: scripts/install-deps.sh installs it"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

generate() { "$generator" --schema-version 2 --recordsets "$1" --config "$work/config.db" "$2" >/dev/null; }

# Each prints "seconds peak-kilobytes"; the source is never written by either.
convert_once() {
  rm -f "$work/converted.db"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$converter" "$1" "$work/config.db" -o "$work/converted.db" >/dev/null 2>&1
  cat "$work/time.txt"
}
salvage_once() {
  rm -f "$work/salvaged.db"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$converter" --salvage "$1" "$work/config.db" -o "$work/salvaged.db" >/dev/null 2>&1
  cat "$work/time.txt"
}

# Copies $1 to $2 with one page from the middle of the file overwritten, moved on until the
# salvage's report puts it in the record-set table itself (not one of its indexes); sets `page`.
damage_record_set_page() {
  local pages=$(( $(stat -c %s "$1") / 4096 ))
  page=$(( pages / 2 ))
  while :; do
    cp "$1" "$2"
    dd if=/dev/urandom of="$2" bs=4096 seek="$page" count=1 conv=notrunc status=none
    rm -f "$work/salvaged.db"
    "$converter" --salvage "$2" "$work/config.db" -o "$work/salvaged.db" 2>/dev/null \
      | grep -Eq '^  record_set +[0-9]+ rows, 1 page' && return 0
    page=$(( page + 1 ))
    [ "$page" -lt "$pages" ] || { echo "no page of the record-set table found in $1"; exit 1; }
  done
}

generate "$recordsets" "$work/source.db"
damage_record_set_page "$work/source.db" "$work/damaged.db"
echo "record sets: $recordsets (schema version 2, 48 signals each), $runs runs each; page $((page + 1)) damaged"
conv_times=(); salvage_times=(); intact_times=()
for _ in $(seq "$runs"); do
  read -r seconds _ < <(convert_once "$work/source.db"); conv_times+=("$seconds")
  read -r seconds _ < <(salvage_once "$work/damaged.db"); salvage_times+=("$seconds")
  read -r seconds _ < <(salvage_once "$work/source.db"); intact_times+=("$seconds")
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
conv_median="$(median "${conv_times[@]}")"
salvage_median="$(median "${salvage_times[@]}")"
intact_median="$(median "${intact_times[@]}")"
echo "conversion: median $conv_median s; salvage, one record-set page damaged: median $salvage_median s;" \
     "salvage of the intact file: median $intact_median s"
echo "ratio salvage/conversion (medians), record-set page damaged: $(awk -v a="$salvage_median" -v b="$conv_median" 'BEGIN {printf "%.2f", a/b}')  (goal: at most 3)"
echo "ratio salvage/conversion (medians), intact file: $(awk -v a="$intact_median" -v b="$conv_median" 'BEGIN {printf "%.2f", a/b}')"

generate "$small" "$work/small.db"
generate "$large" "$work/large.db"
damage_record_set_page "$work/small.db" "$work/small-damaged.db"
damage_record_set_page "$work/large.db" "$work/large-damaged.db"
read -r _ small_peak < <(salvage_once "$work/small-damaged.db")
read -r _ large_peak < <(salvage_once "$work/large-damaged.db")
echo "salvage peak memory (one record-set page damaged), $small record sets: $small_peak KiB; $large record sets: $large_peak KiB;" \
     "difference $(awk -v a="$small_peak" -v b="$large_peak" 'BEGIN {printf "%.1f", (b-a)*100/a}') %"
