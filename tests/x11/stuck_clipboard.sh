#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clipboard held by a program that answers late still pastes. A clipboard
# and a selection held by a program that never answers (xclip, stopped):
# Ctrl+V, Shift+Insert and the middle button in the input box each give up at
# once instead of freezing the windows for Qt's fifteen seconds, and the keys
# typed right behind them land in order.
# Usage: stuck_clipboard.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
click_control "$main" CircuitOption1
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"

# Holders of the given selections that take them and then stop answering.
# A holder is stopped only once it serves its own text: until then the
# selection may still be the program's, which answers for itself.
holders=()
hold_and_stop() { # TEXT SELECTION...
  local text=$1 selection
  shift
  holders=()
  for selection in "$@"; do
    echo "$text" | setpriv --pdeathsig KILL xclip -quiet -selection "$selection" -i >/dev/null 2>&1 &
    holders+=($!)
    at_exit "kill -CONT $! 2>/dev/null; kill $! 2>/dev/null"
  done
  for selection in "$@"; do
    wait_until_served "$selection" "$text"
  done
  kill -STOP "${holders[@]}"
  echo "the $* held by programs that stopped"
}

# Late: the holder wakes only once the program's question waits for it (its
# X connection has something to read), and the paste goes in.
hold_and_stop 4 clipboard
xdotool windowfocus --sync "$box"
xdotool key --delay 0 1 ctrl+v
for _ in $(seq "$patience"); do
  ss -x -p | grep -F "pid=${holders[0]}," | awk '$3 > 0 { found = 1 } END { exit !found }' && break
  sleep 0.02
done
kill -CONT "${holders[@]}"
# The field is read through the selection its Ctrl+A makes, which no one
# holds before: the clipboard stays with the holder while the program may
# still be reading it.
keys_to "$box" ctrl+a
field=$(copied_text primary)
echo "after a late holder: $field"
[ "$field" = 14 ] || fail "expected the late holder's 4 to be pasted"
xdotool key End

# Never: both holders stay stopped.
hold_and_stop 5 clipboard primary
read -r width height < <(xdotool getwindowgeometry "$box" | awk '/Geometry/{split($2, s, "x"); print s[1], s[2]}')
xdotool windowfocus --sync "$box"
started=$EPOCHREALTIME
xdotool key --delay 0 ctrl+v 2 shift+Insert
xdotool mousemove --window "$box" $((width / 2)) $((height * 55 / 100)) click 2
xdotool key --delay 0 3 Return 0 Return
echo "three pastes and the answers typed"
line=$(result_line "$main")
micros=$((${EPOCHREALTIME/./} - ${started/./}))
printf 'three pastes from a holder that never answers, and the answer: %d.%01d s\n' \
  $((micros / 1000000)) $((micros % 1000000 / 100000))
echo "result: $line"
[ "$line" = "Total Resistance is 1,423 Ohms" ] || fail "expected 'Total Resistance is 1,423 Ohms'"
# Qt alone waits fifteen seconds a paste; each gives up within one here.
[ "$micros" -lt 12000000 ] || fail "the pastes froze the program"
kill -CONT "${holders[@]}"

end_from_result "$main"
expect_clean_end "$program_pid"
