#!/usr/bin/env bash
# Installs the Debian packages the project builds with; does nothing when they are all there.
set -euo pipefail
# Qt's private driver header names the driver's kind of database; Qt SVG and a font draw the
# inspector's charts; python3 reads its CSV back in the tests.
packages=(build-essential cmake qtbase5-dev qtbase5-private-dev libqt5serialport5-dev libqt5svg5-dev fonts-dejavu-core
          libssl-dev time python3)
# npm fetches the pinned SQLCipher sources; a Node.js from elsewhere serves as well as Debian's.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The build takes SQLite's recovery extension from Debian's sqlite3 source package.
"$(dirname "${BASH_SOURCE[0]}")/enable-deb-src.sh"
