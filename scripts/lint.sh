#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The checks of style and of likely faults that CI runs: every C++ file as
# clang-format writes it, clang-tidy's checks in .clang-tidy, and clazy's
# level-1 checks of Qt use, all without a finding.
# Usage: scripts/lint.sh   (after a build of the default preset, which it makes)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/paths.sh
bash scripts/setup.sh clang-format clang-tidy clazy
bash scripts/build.sh default >/dev/null
build=$(build_dir default)

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# What the default build compiles; the fuzz targets and the benchmark are
# built by their own presets and options.
mapfile -t units < <(git ls-files '*.cpp' | grep -v -e '^fuzz/' -e '^bench/')
jobs=$(nproc)
echo "clang-tidy: ${#units[@]} files"
printf '%s\n' "${units[@]}" | xargs -P "$jobs" -n 2 clang-tidy -p "$build" --quiet 2>/dev/null ||
  { echo "FAIL: clang-tidy found something (run it on the file named above)"; exit 1; }

# clazy judges the use of Qt; the calculation, its GoogleTest suites and the
# plain X clients of the tests have none.
mapfile -t qt_units < <(printf '%s\n' "${units[@]}" | grep -v -e '^calc/' -e '^tests/calc/' -e '^tests/support/' -e '^tests/monkey/' -e '^tests/x11tools/')
echo "clazy: ${#qt_units[@]} files"
findings=$(printf '%s\n' "${qt_units[@]}" | xargs -P "$jobs" -n 2 clazy-standalone -p "$build" \
  --checks=level1 --ignore-dirs="$build" 2>&1 | grep -E 'warning:|error:' || true)
[ -z "$findings" ] || { echo "$findings"; echo "FAIL: clazy found something"; exit 1; }
echo "lint: clean"
