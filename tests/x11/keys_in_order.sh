#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys typed ahead at machine speed, shortcuts and mnemonics among them, each
# acting where it stands in the sequence: under a window manager and a theme
# that gives the boxes' buttons mnemonics ("&OK", "&Cancel"), one case of
# keys is typed with no pause between them, or MS-PER-KEY apart, and the
# calculation must end as if each key had waited for the one before it.
# Typed a few milliseconds apart, keys also come while a box goes and the
# next is made ready, and while the keyboard waits between the two. With
# "busy", the keys come while the program is busy (stopped), so that it
# reads them all at once, the keys behind an answer already read before the
# answer is dealt with.
# Usage: keys_in_order.sh PROGRAM CASE [MS-PER-KEY | busy]
set -euo pipefail
program=$1
case_name=$2
delay=0
busy=
case ${3:-} in
busy) busy=1 ;;
'') ;;
*) delay=$3 ;;
esac

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

export QT_QPA_PLATFORMTHEME=gnome
start_window_manager
start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"

# Types KEYS with no pause or MS-PER-KEY apart, into the main window or,
# after the first box is up, into the box. A busy program has them all
# waiting once it goes on: an X round trip of another client's comes back
# only after the server has sent them on.
type_ahead() {
  [ -z "$busy" ] || kill -STOP "$program_pid"
  xdotool key --delay "$delay" "$@"
  [ -z "$busy" ] && return
  xprop -root _NET_ACTIVE_WINDOW >/dev/null
  kill -CONT "$program_pid"
}
first_box() {
  keys_to "$main" space Tab space
  box=$(find_window '^Total Resistance$') || fail "no first question"
  xdotool windowfocus --sync "$box"
}
expect_result() {
  local line
  line=$(result_line "$main")
  echo "result: $line"
  [ "$line" = "Total Resistance is $1 Ohms" ] || fail "expected 'Total Resistance is $1 Ohms'"
}

case $case_name in
before_the_first_box)
  # Series, Begin and the answers, all before the first box is up.
  xdotool windowfocus --sync "$main"
  type_ahead space Tab space 1 0 0 Return 2 2 0 Return 0 Return
  expect_result 320
  ;;
ok_by_its_mnemonic)
  first_box
  type_ahead 1 0 0 Return 2 0 0 alt+o 0 Return
  expect_result 300
  ;;
cancel_by_its_mnemonic)
  # Cancel ends the entry at once: what follows it reaches the main window,
  # where Shift+Tab goes back from Another? to the result line to copy it.
  first_box
  xclip_holds clipboard "$not_copied_yet"
  type_ahead 1 0 0 Return alt+c 2 0 0 shift+Tab ctrl+a ctrl+c
  line=$(copied_text clipboard)
  echo "copied: $line"
  [ "$line" = "Total Resistance is 100 Ohms" ] || fail "expected the result line of 100 to be copied"
  ;;
about_after_the_last_answer)
  first_box
  type_ahead 1 0 0 Return 0 Return alt+a
  about=$(message_beside "$box") || fail "Alt+A after the last answer opened no About box"
  keys_to "$about" Return
  wait_until_gone "$about"
  expect_result 100
  ;;
escape_on_the_error_box)
  first_box
  type_ahead 1 0 0 Return minus 5 Return Escape 2 0 0 Return 0 Return
  expect_result 300
  ;;
escape_on_an_error_box_shown_late)
  # The desktop is slow to show the error box (the window manager stopped
  # until the program has made it): the keys typed meanwhile come to the
  # input box's window, which the box blocks, and must wait for the box. The
  # program gives a box that is never made active its keys after three
  # seconds; what is done here between the box and the window manager going
  # on takes a small part of that.
  first_box
  kill -STOP "$window_manager_pid"
  type_ahead 1 0 0 Return minus 5 Return
  for _ in $(seq "$patience"); do
    xdotool search --name '^Input Error$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  type_ahead Escape 2 0 0 Return 0 Return
  kill -CONT "$window_manager_pid"
  expect_result 300
  ;;
return_right_after_escape)
  # The Return answers the question asked again with nothing, which ends it.
  first_box
  type_ahead 1 0 0 Return minus 5 Return Escape Return
  expect_result 100
  ;;
return_on_each_error_box)
  # Each refusal is put away by Return, and the question comes back for the
  # keys after it.
  first_box
  type_ahead 1 0 0 Return minus 5 Return Return 2 0 0 Return minus 7 Return Return \
    3 0 0 Return minus 9 Return Return 4 0 0 Return 0 Return
  expect_result 1,000
  ;;
across_the_last_resistor_notice)
  # Thirteen answers, Return on the notice before the fourteenth question,
  # and its answer, which ends the entry.
  first_box
  keys=()
  for n in $(seq 14); do
    value=$((n * 11))
    for ((i = 0; i < ${#value}; i++)); do keys+=("${value:i:1}"); done
    keys+=(Return)
    [ "$n" != 13 ] || keys+=(Return)
  done
  type_ahead "${keys[@]}"
  expect_result 1,155
  ;;
after_the_field_s_menu)
  # The field's context menu, Qt's own, opened by the Menu key and closed by
  # Escape: the keys typed right after it were sent to the menu's window
  # while it held the keyboard, and must reach the field all the same.
  first_box
  shown_before=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l)
  xdotool key Menu
  for _ in $(seq "$patience"); do
    [ "$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l)" -gt "$shown_before" ] && break
    sleep 0.05
  done
  type_ahead Escape 1 2 3 4 5 Return 0 Return
  expect_result 12,345
  ;;
end_then_good_bye)
  # End, then Good-Bye at once from the window's first state: the Space
  # typed before the farewell window is up presses its button. Two Spaces
  # pressed within one millisecond are one Space held, to Qt's X11 platform,
  # which a hand never types: they come a few milliseconds apart.
  [ "$delay" != 0 ] || delay=5
  xdotool windowfocus --sync "$main"
  type_ahead Tab Tab space space
  expect_clean_end "$program_pid"
  exit 0
  ;;
*) fail "no case $case_name" ;;
esac
end_from_result "$main"
expect_clean_end "$program_pid"
