#!/usr/bin/env bash
# Installs the Debian 12 packages Ironlap needs to build, test and run.
# Safe to run again: apt-get only installs what is missing.
set -euo pipefail

packages=(
  git cmake ninja-build g++ mold pkg-config python3 clang-format
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libstb-dev libbullet-dev libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core
  nlohmann-json3-dev libsqlite3-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
