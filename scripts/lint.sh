#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The checks of style and of likely faults that CI runs, all without a
# finding: every C++ file as clang-format writes it; clang-tidy's checks in
# .clang-tidy over every C++ file, the fuzz targets and the benchmarks among
# them; clazy's level-2 checks of Qt use, less those turned off below with
# their reasons; shellcheck over every shell script, as .shellcheckrc says.
# With --fix it installs the tools and formats every C++ file in place, as
# clang-format writes it, and checks nothing: the run without it does.
# Usage: scripts/lint.sh [--fix]   (the checks build the default preset first)
set -euo pipefail
cd "$(dirname "$0")/.."
fix=
[ "${1:-}" != --fix ] || fix=1
# shellcheck source=paths.sh
source scripts/paths.sh
bash scripts/setup.sh clang-format clang-tidy clazy shellcheck clang libclang-rt-dev
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ -n "$fix" ]; then
  clang-format -i "${sources[@]}"
  echo "clang-format: ${#sources[@]} files in the house format"
  exit 0
fi

bash scripts/build.sh default >/dev/null
build=$(build_dir default)
# The fuzz targets build with clang alone, the benchmarks where asked for:
# their compile commands come from trees configured for them, apart from the
# trees those presets build in, which may be at work meanwhile.
fuzz_tree=$build/lint/fuzz
bench_tree=$build/lint/bench
cmake --preset fuzz -B "$fuzz_tree" >/dev/null
cmake --preset sanitize -B "$bench_tree" >/dev/null
jobs=$(nproc)

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

tidy() { # BUILD-TREE FILE...
  local tree=$1
  shift
  printf '%s\n' "$@" | xargs -P "$jobs" -n 2 clang-tidy -p "$tree" --quiet 2>/dev/null ||
    { echo "FAIL: clang-tidy found something (run it on the file named above)"; exit 1; }
}
mapfile -t units < <(git ls-files '*.cpp' | grep -v -e '^fuzz/' -e '^bench/')
mapfile -t fuzz < <(git ls-files 'fuzz/*.cpp')
mapfile -t bench < <(git ls-files 'bench/*.cpp')
echo "clang-tidy: $((${#units[@]} + ${#fuzz[@]} + ${#bench[@]})) files"
tidy "$build" "${units[@]}"
tidy "$fuzz_tree" "${fuzz[@]}"
tidy "$bench_tree" "${bench[@]}"

# clazy judges the use of Qt; the calculation, its GoogleTest suites, the
# fuzz targets and the plain X clients have none. Turned off:
# - qstring-allocations: the texts are a few short literals, set once per
#   box or per test row; QStringLiteral at each would buy nothing a user or
#   a test notices and cost every reader.
# - ctor-missing-parent-argument: the windows are top-level and own
#   themselves, and QTest owns its test objects; a parent nobody passes
#   would be dead code.
clazy_checks=level2,no-qstring-allocations,no-ctor-missing-parent-argument
clazy_on() { # BUILD-TREE FILE...
  local tree=$1
  shift
  [ $# -gt 0 ] || return 0
  printf '%s\n' "$@" | xargs -P "$jobs" -n 2 clazy-standalone -p "$tree" --checks="$clazy_checks" \
    --ignore-dirs="$tree" 2>&1 | grep -E 'warning:|error:' || true
}
mapfile -t qt_units < <(printf '%s\n' "${units[@]}" | grep -v -e '^calc/' -e '^tests/calc/' \
  -e '^tests/support/' -e '^tests/monkey/' -e '^tests/x11tools/')
mapfile -t qt_bench < <(printf '%s\n' "${bench[@]}" | grep -v -e 'clock\.cpp$')
echo "clazy: $((${#qt_units[@]} + ${#qt_bench[@]})) files"
findings=$(clazy_on "$build" "${qt_units[@]}" && clazy_on "$bench_tree" "${qt_bench[@]}")
[ -z "$findings" ] || { echo "$findings"; echo "FAIL: clazy found something"; exit 1; }

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
echo "shellcheck: ${#scripts[@]} files"
shellcheck -x "${scripts[@]}"
echo "lint: clean"
