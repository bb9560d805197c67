#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs, and only those that are
# missing, so that a second run costs a few dpkg look-ups and no network.
#   setup.sh [PACKAGE...]            what ./test.sh needs: the build of the
#                                    calculator and of its tests, and what the
#                                    tests run; and the packages named
#   setup.sh --program [PACKAGE...]  what ./run.sh needs: the calculator's
#                                    build and its fonts
#   setup.sh --has-tests             installs nothing; status 0 when the
#                                    tests' packages are all there
# Scripts with needs of their own (fuzzing, the package, the checks of style)
# name theirs on the command line.
set -euo pipefail

program_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation)
test_packages=(
  libgtest-dev libgmock-dev valgrind locales
  pkgconf xvfb xdotool x11-utils xclip openbox libxcb1-dev libxcb-xtest0-dev libxcb-damage0-dev
  dpkg-dev file desktop-file-utils appstream
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 orca procps iproute2 qt6ct
  qt6-wayland weston wl-clipboard stress-ng
)

missing_of() {
  local p status
  for p in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || echo "$p"
  done
}

packages=("${program_packages[@]}")
case ${1:-} in
--has-tests)
  [ -z "$(missing_of "${test_packages[@]}")" ]
  exit
  ;;
--program) shift ;;
*) packages+=("${test_packages[@]}") ;;
esac
packages+=("$@")

mapfile -t missing < <(missing_of "${packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

# Another apt at work (a desktop's updates, a second setup beside this one)
# is waited for rather than failed on.
apt=(apt-get -o DPkg::Lock::Timeout=600)
install=("${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
install_them() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"; }
# Package lists fetched within the hour are used as they are; where they are
# older, missing or out of date, they are fetched again first. (The lists
# keep their mirror's dates; the folder takes the time they were fetched.)
if [ -z "$(find /var/lib/apt -maxdepth 1 -name lists -mmin -60 2>/dev/null)" ] ||
  ! install_them 2>/dev/null; then
  "${as_root[@]}" "${apt[@]}" update -qq
  install_them
fi
