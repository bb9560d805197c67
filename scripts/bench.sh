#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmarks, on a private Xvfb display; they turn the benchmark's build
# on in the usual build tree. Not part of the test suite.
#   scripts/bench.sh [RUNS]          start-up: the calculator against a minimal
#                                    Qt Widgets program of the same shape (31 runs)
#   scripts/bench.sh boxes [ENTRIES] box to box: from the Return that answers a
#                                    question to the next question ready for
#                                    typing, against a minimal loop of Qt input
#                                    boxes, under openbox (4 entries, 48 steps)
#   scripts/bench.sh wayland [RUNS]  start-up natively on Wayland, in a weston nested
#                                    in the private display: to the main window's
#                                    first frame, against the same program (31 runs)
#   scripts/bench.sh wayland-boxes [ENTRIES]
#                                    box to box natively on Wayland, in the same
#                                    weston, against the same loop (4 entries)
# A session bus changes what both programs do as they start: run under
# dbus-run-session to time them with one.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=paths.sh
source scripts/paths.sh
build=$(build_dir default)
if [ "${1:-}" = boxes ]; then
  bash scripts/build.sh default -DTOTALRES_BENCH=ON -- --target total-resistance boxloop boxclock
  exec tests/x11/with_xvfb.sh bash -c 'source tests/x11/session.sh && start_window_manager && "$@"' \
    boxes "$build/bench/boxclock" "${2:-4}" "$(program_path default)" "$build/bench/boxloop"
fi
if [ "${1:-}" = wayland-boxes ]; then
  bash scripts/build.sh default -DTOTALRES_BENCH=ON -- --target total-resistance boxloop
  exec tests/wayland/with_weston.sh /usr/bin/python3 bench/waylandboxclock.py "${2:-4}" \
    "$(program_path default)" "$build/bench/boxloop"
fi
if [ "${1:-}" = wayland ]; then
  bash scripts/build.sh default -DTOTALRES_BENCH=ON -- --target total-resistance startup-reference
  exec tests/wayland/with_weston.sh /usr/bin/python3 bench/waylandclock.py "${2:-31}" \
    "Finding Total Resistance in a Circuit" "$(program_path default)" \
    "Reference" "$build/bench/startup-reference"
fi
runs=${1:-31}
bash scripts/build.sh default -DTOTALRES_BENCH=ON -- --target total-resistance startup-reference startupclock
exec tests/x11/with_xvfb.sh "$build/bench/startupclock" "$runs" \
  "Finding Total Resistance in a Circuit" "$(program_path default)" \
  "Reference" "$build/bench/startup-reference"
