#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets the machine up and builds the given preset ("default" unless named).
# Configuring is cheap when nothing changed, and always done, so that a
# changed preset reaches an existing build tree.
# Usage: build.sh [PRESET] [CMAKE-CONFIGURE-OPTION...] [-- CMAKE-BUILD-OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
configure=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  configure+=("$1")
  shift
done
[ "${1:-}" != -- ] || shift

bash scripts/setup.sh
cmake --preset "$preset" "${configure[@]}" >/dev/null
cmake --build --preset "$preset" "$@"
