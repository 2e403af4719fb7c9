#!/usr/bin/env bash
# Installs the Debian packages the build, the data set and the tests need.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libx11-dev libjpeg-dev libopenal-dev libopenal1 libfreetype-dev fonts-dejavu-core espeak-ng libgtest-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick python3)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "These Debian packages are missing and I cannot install them without root:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
  echo "Could not install: ${missing[*]}" >&2
  exit 1
}
