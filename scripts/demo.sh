#!/usr/bin/env bash
# Installs, builds, writes a sample database of an old schema version with its configuration
# database, converts it and shows the tables before and after, then what the application sees in
# the converted file, and a new database made by the application's layer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
version="${1:-2}"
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
echo
echo "== A fresh start: DatabaseInspector --new $work/new.db $config"
"$build/tools/DatabaseInspector/DatabaseInspector" --new "$work/new.db" "$config"
