#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, if any is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsqlite3-dev nlohmann-json3-dev libicu-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libglm-dev libstb-dev libtinygltf-dev
  libbullet-dev libkissfft-dev libcurl4-openssl-dev clang-tidy
  clang libclang-rt-14-dev llvm lld
  libgles-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
