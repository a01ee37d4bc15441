#!/usr/bin/env bash
# Installs, builds, writes a sample database of an old schema version with its configuration
# database, converts it and shows the tables before and after, then what the application sees in
# the converted file, its largest recording as CSV and as a chart (kept in $DEMO_OUTPUT, by
# default build/demo), and a new database made by the application's layer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
version="${1:-2}"
output="${DEMO_OUTPUT:-$build/demo}"
"$root/scripts/build.sh" >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
database="$work/quorin.db"
config="$work/config.db"

echo "== Writing a sample database of schema version $version"
"$build/tools/SampleDatabaseGenerator/SampleDatabaseGenerator" --schema-version "$version" --recordsets 5000 \
  --config "$config" "$database"
echo
echo "== Before"
"$build/tools/DatabaseInspector/DatabaseInspector" "$database"
echo
echo "== DatabaseConverter $database $config"
set +e
"$build/tools/DatabaseConverter/DatabaseConverter" "$database" "$config"
code=$?
set -e
echo
echo "== Exit code: $code"
echo
echo "== After"
"$build/tools/DatabaseInspector/DatabaseInspector" "$database"
echo
echo "== The backup of the original stays beside it: $(basename "$database").backup"
"$build/tools/DatabaseInspector/DatabaseInspector" "$database.backup" | head -1
echo
echo "== What the application sees: DatabaseInspector --application $database $config"
"$build/tools/DatabaseInspector/DatabaseInspector" --application "$database" "$config"

# The largest recording is the one whose latest values the report shows.
recording="$("$build/tools/DatabaseInspector/DatabaseInspector" --application "$database" "$config" |
  sed -n 's/^ *Latest values of recording \([0-9]*\).*/\1/p')"
mkdir -p "$output"
echo
echo "== The largest recording as CSV: DatabaseInspector --recording $recording --csv $output/recording-$recording.csv"
"$build/tools/DatabaseInspector/DatabaseInspector" --recording "$recording" --csv "$output/recording-$recording.csv" \
  "$database" "$config"
echo "-- its first lines:"
head -n 6 "$output/recording-$recording.csv"
echo
echo "== And as a chart: DatabaseInspector --recording $recording --plot $output/recording-$recording.png"
"$build/tools/DatabaseInspector/DatabaseInspector" --recording "$recording" --plot "$output/recording-$recording.png" \
  "$database" "$config"
echo "-- the picture is $output/recording-$recording.png"
echo
echo "== A fresh start: DatabaseInspector --new $work/new.db $config"
"$build/tools/DatabaseInspector/DatabaseInspector" --new "$work/new.db" "$config"
