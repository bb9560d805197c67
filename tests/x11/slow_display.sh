#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A display that answers slowly is waited for, however slowly: through a
# proxy on the loopback address that delays the X traffic each way, the main
# window comes up and the program goes on, even where the limit for a
# display that never answers is shorter than the start takes; that limit is
# for the start alone, and the program left alone well beyond it stays.
# Usage: slow_display.sh PROGRAM MILLISECONDS
set -euo pipefail
program=$1
delay=$2
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

far=$(mktemp)
at_exit "rm -f '$far'"
setpriv --pdeathsig KILL /usr/bin/python3 "$session_dir/delaying_proxy.py" \
  "/tmp/.X11-unix/X${DISPLAY#:}" "$delay" >"$far" 2>&1 &
proxy=$!
at_exit "kill $proxy 2>/dev/null"
wait_for_line "$far" '^127\.0\.0\.1:' "$proxy" || { cat "$far"; fail "the proxy did not start"; }
far_display=$(head -n 1 "$far")

started=$(date +%s%N)
DISPLAY=$far_display TOTALRES_DISPLAY_TIMEOUT=1 start_program "$program"
# The window is looked for on the display itself, without the delay.
find_window '^Finding Total Resistance in a Circuit$' >/dev/null ||
  fail "no main window through $far_display"
echo "the main window came through $far_display, ${delay} ms each way, after" \
  "$((($(date +%s%N) - started) / 1000000)) ms"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after its window came"
# Nothing to wait for: the program is to do nothing at all for three times
# the limit, the time in which a start that does not answer is given up on.
sleep 3
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when left alone"
