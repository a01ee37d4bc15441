#!/usr/bin/env bash
# Fetches Qt's own SQL autotests, of exactly the Qt version installed, from Debian's source package
# into $1 (a cache folder), and installs what building and running them needs: the stock SQLite
# driver to compare with and Qt's private headers that the tests include.
# Prints the folder holding tests/auto/sql. Fails loudly when anything cannot be had.
set -euo pipefail
cache="${1:?usage: install-qt-sql-tests.sh CACHE_DIR}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo

version="$(dpkg-query -W -f='${Version}' qtbase5-dev)"
[ -n "$version" ] || { echo "install-qt-sql-tests: qtbase5-dev is not installed" >&2; exit 1; }

packages=(libqt5sql5-sqlite qtbase5-private-dev dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Source packages are listed only where an apt source says "deb-src".
"$(dirname "${BASH_SOURCE[0]}")/enable-deb-src.sh"
need_update=0
if ! apt-cache showsrc qtbase-opensource-src 2>/dev/null | grep -q "^Version: $version\$"; then
  need_update=1
fi
if [ "$need_update" = 1 ] || [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
# The private headers must match the installed Qt to the last digit.
private_version="$(dpkg-query -W -f='${Version}' qtbase5-private-dev)"
[ "$private_version" = "$version" ] || {
  echo "install-qt-sql-tests: qtbase5-private-dev $private_version does not match qtbase5-dev $version" >&2; exit 1; }

target="$cache/qtbase-$version"
if [ ! -f "$target/.complete" ]; then
  rm -rf "$target"
  mkdir -p "$target/download"
  (cd "$target/download" && apt-get source --download-only -qq "qtbase-opensource-src=$version" >&2)
  upstream_version="${version%-*}"
  tarball="$(ls "$target/download"/qtbase-opensource-src_"${upstream_version}".orig.tar.* | head -n1)"
  # Only the SQL tests are needed from the whole source tree.
  mkdir -p "$target/src"
  tar -xf "$tarball" -C "$target/src" --strip-components=1 --wildcards '*/tests/auto/sql/*'
  rm -rf "$target/download"
  touch "$target/.complete"
fi
echo "$target/src"
