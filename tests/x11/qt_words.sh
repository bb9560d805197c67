#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What Qt says while the program starts reaches the standard error: on a
# start that works, once and in order, once the windows can come; and where
# Qt is told to stop at its first warning, that warning before it stops.
# Without XDG_RUNTIME_DIR Qt warns as it starts, which gives it something to
# say.
# Usage: qt_words.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

err=$(mktemp)
at_exit "rm -f '$err'"
warning="QStandardPaths: XDG_RUNTIME_DIR not set"

status=0
env -u XDG_RUNTIME_DIR QT_FATAL_WARNINGS=1 timeout 60 "$program" 2>"$err" || status=$?
echo "with QT_FATAL_WARNINGS: status $status, saying:"
cat "$err"
[ "$status" -eq 134 ] || fail "status $status, not 134 (an abort at the warning)"
grep -q "^$warning" "$err" || fail "the warning that stopped it was not shown"

unset XDG_RUNTIME_DIR
start_program "$program" 2>"$err"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
end_from_start "$main"
expect_clean_end "$program_pid"
echo "a start that works said:"
cat "$err"
[ "$(grep -c "^$warning" "$err")" -eq 1 ] || fail "Qt's warning was not said once"
