#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long a display that does not answer is waited for when nothing says
# otherwise (TOTALRES_DISPLAY_TIMEOUT unset), through a proxy that holds the
# server's answers back: a display silent for SECONDS after the program
# connects, well within that wait, and answering then, gets the main window;
# one that never answers is given up on after the thirty seconds the manual
# gives, not much later, in the one line that names the display.
# Usage: late_display.sh PROGRAM SECONDS|never
set -euo pipefail
program=$1
silence=$2
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

far=$(mktemp)
said=$(mktemp)
at_exit "rm -f '$far' '$said'"
setpriv --pdeathsig KILL /usr/bin/python3 "$session_dir/delaying_proxy.py" \
  "/tmp/.X11-unix/X${DISPLAY#:}" 0 "$silence" >"$far" 2>&1 &
proxy=$!
at_exit "kill $proxy 2>/dev/null"
wait_for_line "$far" '^127\.0\.0\.1:' "$proxy" || { cat "$far"; fail "the proxy did not start"; }
far_display=$(head -n 1 "$far")

started=$(date +%s%N)
since_start() { echo $((($(date +%s%N) - started) / 1000000)); }
DISPLAY=$far_display start_program env -u TOTALRES_DISPLAY_TIMEOUT "$program" 2>"$said"

if [ "$silence" = never ]; then
  while kill -0 "$program_pid" 2>/dev/null; do
    [ "$(since_start)" -lt 60000 ] || fail "still waiting for $far_display after 60 s"
    sleep 0.05
  done
  elapsed=$(since_start)
  status=0
  wait "$program_pid" || status=$?
  echo "status $status after $elapsed ms: $(cat "$said")"
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  [ "$(cat "$said")" = "total-resistance: no display to show the windows on: the display $far_display does not answer" ] ||
    fail "not the one line that names $far_display"
  [ "$elapsed" -ge 30000 ] || fail "gave up before thirty seconds"
  exit 0
fi

# The window is looked for on the display itself, which answers at once.
until shown_named '^Finding Total Resistance in a Circuit$' >/dev/null; do
  kill -0 "$program_pid" 2>/dev/null || { cat "$said"; fail "the program gave up after $(since_start) ms"; }
  [ "$(since_start)" -lt $(((silence + 60) * 1000)) ] || fail "no main window after $((silence + 60)) s"
  sleep 0.05
done
elapsed=$(since_start)
echo "the main window came through $far_display, silent for $silence s, after $elapsed ms"
[ "$elapsed" -ge $((silence * 1000)) ] || fail "the window came before the display answered"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after its window came"
