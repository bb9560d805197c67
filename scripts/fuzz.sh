#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang and runs them side by side, each for the
# number of seconds given (60 by default), starting from the inputs kept in
# fuzz/corpus/. Any finding fails the run; the input that found it is left in
# build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/setup.sh clang libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build-fuzz/findings
# The number rules take texts of any length; a dialogue's answers are short.
declare -A max_len=([numbertext]=65536 [entry]=512)
# The targets run side by side, each for the whole time.
targets=(numbertext entry)
declare -A runs=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len="${max_len[$target]}" \
    -artifact_prefix="build-fuzz/findings/${target}-" -print_final_stats=1 \
    "$corpus" "fuzz/corpus/$target" 2>"build-fuzz/$target.log" &
  runs[$target]=$!
done
echo "fuzzing ${targets[*]} for ${seconds}s each, side by side"
failed=0
for target in "${targets[@]}"; do
  if wait "${runs[$target]}"; then
    grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$target.log" | sed "s/^/  $target: /"
  else
    tail -n 40 "build-fuzz/$target.log"
    echo "FAIL: fuzz target $target found a fault"
    failed=1
  fi
done
exit "$failed"
