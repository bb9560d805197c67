#!/usr/bin/env bash
# Sets the machine up and builds the given preset ("default" unless named),
# configuring only the first time: later builds rerun CMake by themselves
# when a CMakeLists.txt changes.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true

bash scripts/setup.sh
binary_dir=build
[ "$preset" = default ] || binary_dir=build-$preset
[ -f "$binary_dir/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" "$@"
