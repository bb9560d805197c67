#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The startup benchmark: the calculator against a minimal Qt Widgets program
# of the same shape, started in turn on one private Xvfb display. It turns the
# benchmark's build on in the usual build tree.
# Usage: scripts/bench.sh [RUNS]   (31 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/paths.sh
runs=${1:-31}
bash scripts/build.sh default -DTOTALRES_BENCH=ON -- --target total-resistance startup-reference startupclock
exec tests/x11/with_xvfb.sh "$(build_dir default)/bench/startupclock" "$runs" \
  "Finding Total Resistance in a Circuit" "$(program_path default)" \
  "Reference" "$(build_dir default)/bench/startup-reference"
