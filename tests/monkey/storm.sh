#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The storm itself, on the X server in DISPLAY: openbox, then the monkey.
# Run by run.sh inside a private X server.
# Usage: storm.sh MONKEY PROGRAM SEED SECONDS LOG [REPLAY-LOG]
set -euo pipefail
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
  [[ $check == *"window id"* ]] && break
  sleep 0.05
done
"$@"
