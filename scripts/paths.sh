# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Where each preset builds and where its program lands: the one place the
# scripts and the tests of the real program take them from. Sourced, not run.

build_dir() {
  local preset=${1:-default} top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ "$preset" = default ]; then echo "$top/build"; else echo "$top/build-$preset"; fi
}

program_path() { echo "$(build_dir "${1:-default}")/app/total-resistance"; }
