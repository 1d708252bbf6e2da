#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake make pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev libstb-dev libcpp-httplib-dev
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
    fonts-league-spartan fonts-dejavu-core librsvg2-bin
    libnotify-bin
    libimgui-dev
    clang libclang-rt-dev
    rapidjson-dev nlohmann-json3-dev
    python3
    xvfb xauth
    xdotool x11-apps netpbm python3-xlib
    libegl1 libegl-mesa0 libgl1-mesa-dri libgles2
    librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
