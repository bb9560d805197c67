#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Wayland clipboard whose holder offers text and then never writes it
# (wl-copy, stopped): Ctrl+V and Shift+Insert in the input box each give up
# within a second and a half more than a paste from an empty clipboard takes,
# instead of freezing the program, and the keys typed right behind them land
# in order.
# Usage: stuck_clipboard.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=../x11/session.sh
source "$(dirname "$0")/../x11/session.sh"
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
start_accessible_session
start_program "$program"
main_window_ready
keys space Tab space
question 1

# How long KEYS take to answer the question N-1 and bring up question N, in
# microseconds, in round_micros.
round() { # N KEY...
  local n=$1 started
  shift
  started=$EPOCHREALTIME
  xdotool key --delay 0 "$@"
  question "$n"
  round_micros=$((${EPOCHREALTIME/./} - ${started/./}))
}

# With nothing on the clipboard: what a paste and an answer cost the program
# and this test where nothing waits.
round 2 1 ctrl+v 2 Return
empty=$round_micros
echo "a paste from an empty clipboard, and the answer: $((empty / 1000)) ms"

echo 5 >"$tmp/five"
wayland_clipboard_holds "$tmp/five"
kill -STOP "$holder_pid"
echo "the clipboard held by a program that stopped"
# wl-copy and wl-paste took the keyboard for a moment: it is back with the box.
question 2
worst=0
round 3 3 ctrl+v 4 Return
echo "Ctrl+V from the stopped holder, and the answer: $((round_micros / 1000)) ms"
[ "$round_micros" -gt "$worst" ] && worst=$round_micros
round 4 5 shift+Insert 6 Return
echo "Shift+Insert from the stopped holder, and the answer: $((round_micros / 1000)) ms"
[ "$round_micros" -gt "$worst" ] && worst=$round_micros
keys 0 Return
result_is 'Total Resistance is 102 Ohms'
echo "the keys behind the pastes landed in order: 12 + 34 + 56"
[ $((worst - empty)) -lt 1500000 ] ||
  fail "a paste from the stopped holder took $(((worst - empty) / 1000)) ms more than one from an empty clipboard"
kill -CONT "$holder_pid"

end_after_result
expect_clean_end "$program_pid"
