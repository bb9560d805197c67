#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A start that computes is no display that never answers: while QApplication
# is made, a Qt plugin keeps the main thread computing for longer than twice
# the limit for a silent display, as a slow machine or a font cache built on
# the first start does, and yet the main window comes up on the healthy
# display and the program goes on.
# Usage: busy_start.sh PROGRAM PLUGIN-FOLDER SECONDS
set -euo pipefail
program=$1
plugins=$2
seconds=$3
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

errors=$(mktemp)
at_exit "rm -f '$errors'"
QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=busystart:$seconds TOTALRES_DISPLAY_TIMEOUT=2 \
  start_program "$program" 2>"$errors"
main=$(find_window '^Finding Total Resistance in a Circuit$') ||
  { cat "$errors" >&2; fail "no main window after a start that computed"; }
cat "$errors"
grep -qx "busystart: computed for $seconds s" "$errors" ||
  fail "the start did not compute for $seconds s: the plugin was not loaded"
! grep -q 'does not answer' "$errors" || fail "a busy start was taken for a silent display"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after its window came"
end_from_start "$main"
expect_clean_end "$program_pid"
