#!/usr/bin/env bash
# Installs the Debian packages the project builds with; does nothing when they are all there.
set -euo pipefail
packages=(build-essential cmake qtbase5-dev qtbase5-private-dev libqt5serialport5-dev libssl-dev time)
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
