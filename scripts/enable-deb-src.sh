#!/usr/bin/env bash
# Makes Debian's source packages visible to apt-get source (each apt source also says "deb-src")
# and refreshes the lists when it changed anything. Does nothing the second time.
set -euo pipefail
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
sources=/etc/apt/sources.list.d/debian.sources
changed=0
if [ -f "$sources" ] && grep -q '^Types: deb$' "$sources"; then
  $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  changed=1
fi
# The older one-line format: each "deb" line gets its "deb-src" twin.
if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && ! grep -q '^deb-src ' /etc/apt/sources.list; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee -a /etc/apt/sources.list >/dev/null
  changed=1
fi
if [ "$changed" = 1 ]; then
  $SUDO apt-get update -qq
fi
