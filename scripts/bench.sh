#!/usr/bin/env bash
# The startup benchmark: the calculator against a minimal Qt Widgets program
# of the same shape, started in turn on one private Xvfb display.
# Usage: scripts/bench.sh [RUNS]   (31 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-31}
bash scripts/build.sh default --target total-resistance startup-reference startupclock
exec tests/x11/with_xvfb.sh build/bench/startupclock "$runs" \
  "Finding Total Resistance in a Circuit" build/app/total-resistance \
  "Reference" build/bench/startup-reference
