#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A clipboard and a selection held by a program that does not hand its text
# over, as MODE says: never-sends-text lists what it offers and never sends
# the text; never-ends starts sending the text in parts and never ends;
# silent never answers at all. Ctrl+V, Shift+Insert, the middle button and
# the menu of a box, in the introduction, the input box and the result line,
# each give up within a second and a half of the program's own time (by then
# it answers a window manager's ping), paste nothing, and the keys typed
# right behind them land in order.
# Usage: hostile_clipboard.sh PROGRAM SELECTIONHOLDER WMPING MODE
set -euo pipefail
program=$1
selection_holder=$2
wm_ping=$3
mode=$4

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=clipboard_holders.sh
source "$(dirname "$0")/clipboard_holders.sh"

# Longer than the part a transfer that never ends sends.
text=$holder_dir/text
printf 'PASTED%.0s' {1..20} >"$text"

# Clicks the box in hand with BUTTON.
click() { # BUTTON
  case $in_hand in
  introduction) click_control "$main" CircuitText1 "$1" ;;
  field) xdotool mousemove --window "$box" $((width / 2)) $((height * 55 / 100)) click "$1" ;;
  result) click_control "$main" CircuitText2 "$1" ;;
  esac
}

# Each way to paste, into the box in hand, which has the keyboard in
# WINDOW, the next digit typed right behind it, while the paste may still
# wait. The box holds "1" to start with, and must hold "12345" after.
pastes_give_up() { # WINDOW
  local window=$1 method marker=2 selection
  for method in ctrl+v shift+Insert middle menu; do
    selection=clipboard
    [ "$method" != middle ] || selection=primary
    hold "$mode" "$text" "$selection"
    case $method in
    middle)
      click 2
      xdotool key --delay 0 End "$marker"
      ;;
    menu)
      # The menu comes up with no Paste to offer: its key does nothing,
      # and Escape closes the menu.
      click 3
      xdotool key --delay 0 p Escape
      ;;
    *) xdotool key --delay 0 "$method" End "$marker" ;;
    esac
    answers_within "$window" 1500 "$method (holder: $mode)"
    # Keys that come as a menu closes go to the menu still: the digit waits
    # until it has.
    [ "$method" != menu ] || xdotool key --delay 0 End "$marker"
    let_go
    marker=$((marker + 1))
  done
}

# The box holds only "1", its caret at the end, and the program has seen
# that before a holder takes the selection that Ctrl+A gives it.
start_with_1() { # WINDOW
  keys_to "$1" ctrl+a 1
  caught_up "$1"
}

expect_box() { # WINDOW WHERE
  local held
  held=$(copy_focused_line "$1")
  echo "$2 holds: $held"
  [ "$held" = 12345 ] || fail "expected the $2 to hold 12345"
}

start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"

in_hand=introduction
click 1
start_with_1 "$main"
pastes_give_up "$main"
expect_box "$main" introduction

click_control "$main" CircuitOption1
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"
read -r width height < <(xdotool getwindowgeometry "$box" | awk '/Geometry/{split($2, s, "x"); print s[1], s[2]}')
# The field lies under the two-line prompt, a little below the middle.
in_hand=field
start_with_1 "$box"
pastes_give_up "$box"
expect_box "$box" "input box"
keys_to "$box" ctrl+a 1 2 Return 0 Return
wait_for_entry_end

in_hand=result
click 1
start_with_1 "$main"
pastes_give_up "$main"
expect_box "$main" "result line"

end_from_result "$main"
expect_clean_end "$program_pid"
