#!/usr/bin/env bash
# Builds Qt's own SQL autotests of the installed Qt and runs each of them twice: on Qt's stock
# SQLite driver and on QSQLCIPHER put in its place (the preloaded library registers it as
# "QSQLITE"). Fails when a case passes on the stock driver but not on ours, unless it is listed
# below with the reason why it tests the stock driver rather than driver behaviour.
# usage: run-qt-sql-suite.sh BUILD_DIR PRELOAD_LIBRARY
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: run-qt-sql-suite.sh BUILD_DIR PRELOAD_LIBRARY}"
preload="${2:?usage: run-qt-sql-suite.sh BUILD_DIR PRELOAD_LIBRARY}"
[ -f "$preload" ] || { echo "run-qt-sql-suite: $preload is missing" >&2; exit 1; }
build="$(cd "$build" && pwd)"
preload="$(realpath "$preload")"
work="$build/qt-sql-suite"

# Cases that may fail on QSQLCIPHER although they pass on the stock driver, one a line:
# "program:class::function(data tag)" or "program:class::function", then " # " and the reason.
exceptions=$(cat <<'LIST'
tst_qsqlquery:tst_QSqlQuery::numRowsAffected # the stock driver answers a SELECT with the row count of the connection's last change, whatever statement made it; ours answers 0, and the test skips on 0
tst_qsqldatabase:tst_QSqlDatabase::precisionPolicy # our driver gives the types the precision policy asks for; the test expects SQLite's stock driver to ignore the policy (an expected failure that passes counts as failed)
LIST
)

src="$("$root/scripts/install-qt-sql-tests.sh" "$build/_deps/qt-sql-tests")"
mkdir -p "$work"
cmake -S "$root/tests/QtSqlSuite/project" -B "$work/build" -DQT_SQL_TESTS_DIR="$src/tests/auto/sql" >/dev/null
cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }

tests=(tst_qsqlquery tst_qsqldatabase tst_qsqldriver tst_qsqlthread tst_qsql tst_qsqlrecord tst_qsqlfield
       tst_qsqlresult tst_qsqlerror tst_qsqlquerymodel tst_qsqltablemodel tst_qsqlrelationaltablemodel)

# Writes a "RESULT test:class::function(tag)" line for each case of one run. A run that crashes
# leaves its later cases out, and they count as failed where the other driver passed them.
run() {
  local driver="$1" test="$2" out="$work/$1/$2"
  mkdir -p "$out"
  local env=(QT_QPA_PLATFORM=offscreen TMPDIR="$out")
  [ "$driver" = QSQLCIPHER ] && env+=(LD_PRELOAD="$preload")
  (cd "$out" && env "${env[@]}" timeout 600 "$work/build/$test" -o "$out/log.txt,txt" >/dev/null 2>&1) || true
  # Tags lose the database's place, which differs from run to run.
  perl -ne 's/@[^ )\]]*/@/g;
            print "$1 '"$test"':$2\n" if /^(PASS|FAIL!|XFAIL|XPASS|SKIP|BPASS|BFAIL|BXPASS|BXFAIL) *: *(\w+::\w+(?:\([^)]*\))?)/' \
      "$out/log.txt" | sed -E 's/^FAIL!/FAIL/; s/^XPASS/FAIL/; s/^XFAIL/PASS/' \
    | grep -v -E ':(initTestCase|cleanupTestCase)(\(|$)' || true
}

rm -rf "$work/QSQLITE" "$work/QSQLCIPHER"
for test in "${tests[@]}"; do
  run QSQLITE "$test"
  run QSQLCIPHER "$test" >&3
done > "$work/QSQLITE.txt" 3> "$work/QSQLCIPHER.txt"

# A case that reports several results (a failure after an expected one) counts by its worst.
summarise() {
  awk '{ r=$1; $1=""; c=substr($0,2); if (!(c in s) || r=="FAIL") s[c]=r }
       END { for (c in s) print s[c], c }' "$1" | sort -k2
}
summarise "$work/QSQLITE.txt" > "$work/QSQLITE.sum"
summarise "$work/QSQLCIPHER.txt" > "$work/QSQLCIPHER.sum"

listed() { grep -v '^\s*$' <<<"$exceptions" | sed -E 's/ +# .*$//'; }
status=0
regressions=0
while read -r stock_case; do
  result="$(awk -v c="$stock_case" '{ r=$1; $1=""; if (substr($0,2)==c) { print r; exit } }' "$work/QSQLCIPHER.sum")"
  [ "$result" = PASS ] && continue
  function_name="${stock_case%%(*}"
  if listed | grep -qxF -e "$stock_case" -e "$function_name"; then
    echo "listed exception: $stock_case (${result:-not run})"
    continue
  fi
  echo "FAIL on QSQLCIPHER, PASS on QSQLITE: $stock_case (${result:-not run})"
  regressions=$((regressions + 1))
  status=1
done < <(awk '$1=="PASS" { $1=""; print substr($0,2) }' "$work/QSQLITE.sum")

# Without the stock driver's passes there is nothing to compare with: that is a failure too.
stock_passed="$(grep -c '^PASS ' "$work/QSQLITE.sum" || true)"
[ "$stock_passed" -gt 0 ] || { echo "run-qt-sql-suite: no case passed on the stock driver" >&2; status=1; }
for driver in QSQLITE QSQLCIPHER; do
  printf '%s: %d passed, %d failed, %d skipped\n' "$driver" \
    "$(grep -c '^PASS ' "$work/$driver.sum" || true)" "$(grep -c '^FAIL ' "$work/$driver.sum" || true)" \
    "$(grep -c '^SKIP ' "$work/$driver.sum" || true)"
done
echo "qt-sql-suite: $regressions cases fail on QSQLCIPHER that pass on QSQLITE"
exit $status
