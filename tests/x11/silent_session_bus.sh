#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A session bus that takes connections and never answers does not keep the
# windows from coming: the main window shows long before Qt would have given
# up on the bus, the program says it goes on without it, and it works, the
# menu bar in the window included.
# Usage: silent_session_bus.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_session_bus
kill -STOP "$session_bus_pid"
err=$(mktemp)
at_exit "rm -f '$err'"

started=$(date +%s%N)
start_program "$program" 2>"$err"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
elapsed=$((($(date +%s%N) - started) / 1000000))
echo "the main window came after $elapsed ms"
# Qt waits 25 s for each unanswered call.
[ "$elapsed" -lt 20000 ] || fail "the window waited for the bus"
grep -qx "total-resistance: the session bus does not answer; going on without it" "$err" ||
  fail "the program did not say it went on without the bus"

keys_to "$main" alt+a
about=$(find_window '^Total Resistance$') || fail "the About box did not come from the menu bar"
keys_to "$about" Return
wait_until_gone "$about"
end_from_start "$main"
expect_clean_end "$program_pid"
