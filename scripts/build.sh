#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets the machine up and builds the given preset ("default" unless named).
# Configuring is cheap when nothing changed, and always done, so that a
# changed preset reaches an existing build tree. With --program it sets up
# only what the calculator needs, and leaves the tests out of the build until
# their packages are there; the tree is the same, so a later build with the
# tests only adds them.
# Usage: build.sh [PRESET] [--program] [CMAKE-CONFIGURE-OPTION...] [-- CMAKE-BUILD-OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
configure=()
program_only=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  if [ "$1" = --program ]; then program_only=1; else configure+=("$1"); fi
  shift
done
[ "${1:-}" != -- ] || shift

if [ -n "$program_only" ]; then
  bash scripts/setup.sh --program
  bash scripts/setup.sh --has-tests || configure+=(-DBUILD_TESTING=OFF)
else
  bash scripts/setup.sh
fi
cmake --preset "$preset" "${configure[@]}" >/dev/null
cmake --build --preset "$preset" "$@"
