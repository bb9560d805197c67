#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pastes into the input box from holders that answer late or never. How long
# the windows freeze for a paste is seen from the X server: freezewatch pings
# the program over and over, and the longest a ping waits for its answer is
# the longest the program did not get back to its windows.
#   never: a clipboard held by a program that answers late still pastes. A
#     clipboard and a selection held by a program that never answers (xclip,
#     stopped): Ctrl+V, Shift+Insert, the middle button and the box's menu
#     (whose Paste asks the clipboard) each give up within the limit instead
#     of freezing the windows for Qt's fifteen seconds, and the key typed
#     right behind each lands in its place.
#   selection_apart: the middle button pastes the selection and Ctrl+V the
#     clipboard, each asking the holder of its own alone: a clipboard that
#     never answers keeps no middle click from pasting a live selection's
#     text, and a selection that never answers none of Ctrl+V's. What the
#     program holds itself, the field's text selected and copied, it pastes
#     without asking anyone.
# Usage: stuck_clipboard.sh PROGRAM FREEZEWATCH CASE
set -euo pipefail
program=$1
freezewatch=$2
case_name=$3

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

# How long a paste may hold the windows: Qt alone freezes them five seconds
# for each question to a holder that never answers, and asks up to three
# times for a paste or for the box's menu; the program gives up within one
# second, and a busy machine adds little to that.
freeze_limit=3000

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
    printf '%s' "$text" | setpriv --pdeathsig KILL xclip -quiet -selection "$selection" -i >/dev/null 2>&1 &
    holders+=($!)
    at_exit "kill -CONT $! 2>/dev/null; kill $! 2>/dev/null"
  done
  for selection in "$@"; do
    wait_until_served "$selection" "$text"
  done
  kill -STOP "${holders[@]}"
  echo "the $* held by programs that stopped"
}

# How many windows of the program PID are shown, and a wait until there are
# COUNT.
windows_of() { # PID
  local ids
  ids=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null) || { echo 0; return; }
  wc -l <<<"$ids"
}
wait_for_windows_of() { # PID COUNT
  local _
  for _ in $(seq "$patience"); do
    [ "$(windows_of "$1")" -eq "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# One paste into the field by WAY (ctrl+v, shift+Insert, middle: the button,
# or menu: the right button, for the field's menu), with the key MARKER
# typed right behind it; the field must then hold EXPECTED, and the windows
# must not have frozen beyond the limit. The field is read through the
# selection its Ctrl+A makes, typed after the paste: until the program has
# dealt with the paste, no holder is changed, and the selection serves what
# another holds or nothing.
paste_then() { # WAY MARKER EXPECTED
  local way=$1 marker=$2 expected=$3 read=0
  watch_freezes "$freezewatch" "$box"
  xdotool windowfocus --sync "$box"
  if [ "$way" = middle ]; then
    click_box_field "$box" 2
    xdotool key --delay 0 "$marker"
  elif [ "$way" = menu ]; then
    # The menu comes up with no Paste to offer: its key does nothing, and
    # Escape closes it. A key that comes while it is up goes to the menu,
    # so the marker waits until it has gone.
    local shown
    shown=$(windows_of "$program_pid")
    click_box_field "$box" 3
    wait_for_windows_of "$program_pid" $((shown + 1)) || fail "no menu came up"
    xdotool key --delay 0 p Escape
    wait_for_windows_of "$program_pid" "$shown" || fail "the menu stayed up"
    xdotool key --delay 0 "$marker"
  else
    xdotool key --delay 0 "$way" "$marker"
  fi
  keys_to "$box" ctrl+a
  comes_to_serve primary "$expected" || read=$?
  xdotool key End
  end_freeze_watch
  echo "$way, then $marker: the field holds $served; the windows froze for at most" \
    "$longest_freeze ms"
  [ "$read" -eq 0 ] || fail "expected $expected in the field"
  [ "$longest_freeze" -lt "$freeze_limit" ] || fail "the $way paste froze the program"
}

case $case_name in
never)
  # Late: the holder wakes only once the program's question waits for it
  # (its X connection has something to read), and the paste goes in.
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
  hold_and_stop 9 clipboard primary
  paste_then ctrl+v 2 142
  hold_and_stop 9 clipboard primary
  paste_then shift+Insert 3 1423
  hold_and_stop 9 clipboard primary
  paste_then middle 5 14235
  hold_and_stop 9 clipboard primary
  paste_then menu 6 142356
  expected="142,356"
  ;;
selection_apart)
  hold_and_stop 9 clipboard
  xclip_holds primary 6
  paste_then middle 1 61
  hold_and_stop 9 clipboard
  xclip_holds primary 6
  paste_then ctrl+v 2 612
  hold_and_stop 9 primary
  xclip_holds clipboard 8
  paste_then middle 3 6123
  hold_and_stop 9 primary
  xclip_holds clipboard 8
  paste_then ctrl+v 4 612384
  # The field's text, selected, then copied.
  keys_to "$box" ctrl+a End
  paste_then middle 5 6123846123845
  keys_to "$box" ctrl+a ctrl+c End
  paste_then ctrl+v 6 612384612384561238461238456
  keys_to "$box" ctrl+a BackSpace 6 1 2 3 8 4
  expected="612,384"
  ;;
*) fail "no case $case_name" ;;
esac

keys_to "$box" Return 0 Return
line=$(result_line "$main")
echo "result: $line"
[ "$line" = "Total Resistance is $expected Ohms" ] || fail "expected 'Total Resistance is $expected Ohms'"
kill -CONT "${holders[@]}"

end_from_result "$main"
expect_clean_end "$program_pid"
