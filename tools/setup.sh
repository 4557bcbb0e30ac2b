#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Brelloquin needs.
# Idempotent: packages already present are not touched, and apt-get update runs once per call
# only when something is missing.
set -euo pipefail

packages=(
  # toolchain and test tools
  build-essential cmake pkg-config git zip unzip python3
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # window, GL, images, text, data formats
  libsdl2-dev libglew-dev libgl1-mesa-dri libgl-dev mesa-utils
  libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev
  libxml2-dev libminizip-dev zlib1g-dev
  # sound, network, analytics, crash reports
  libopenal-dev libopenal1 libcurl4-openssl-dev libjsoncpp-dev
  libboost-thread-dev libboost-system-dev libboost-date-time-dev
  libdw-dev libunwind-dev
  # fonts packed into the resource archive
  fonts-dejavu-core fonts-droid-fallback
  # display-less test runs: virtual X server, synthetic input, screenshots
  xvfb xauth xdotool x11-apps imagemagick
  # X core fonts, as every desktop has them: with them SDL draws its own message boxes, so the tests run
  # where a box could wait for a click
  fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
