#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program, as when a session ends:
# the program must leave at once with one line and status 1, with nothing
# for a sanitizer to report.
# Usage: lost_display.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
[ -n "${XVFB_PID:-}" ] || fail "run under with_xvfb.sh"

errors=$(mktemp)
at_exit "rm -f '$errors'"
start_program "$program" 2>"$errors"
find_window '^Finding Total Resistance in a Circuit$' >/dev/null || fail "no main window"
kill -KILL "$XVFB_PID"
wait_for_end "$program_pid" "the program is still running without its display"
status=$end_status
said=$(grep -v '^QStandardPaths:' "$errors" || true)
echo "status $status: $said"
[ "$status" -eq 1 ] || fail "status $status, not 1"
[[ $said == "total-resistance: the connection to the display was lost (error "[0-9]*")" ]] ||
  fail "not the one line"
