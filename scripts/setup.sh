#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing,
# so that a second run costs a few dpkg look-ups and no network.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config locales
  qt6-base-dev libgl-dev
  libgtest-dev valgrind
  xvfb xauth xdotool x11-utils xclip libxcb1-dev
  fonts-liberation
  dpkg-dev file desktop-file-utils appstream
)

# Further packages for one task may be named on the command line.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
