#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The middle button pastes the selection into every text box of the real
# program (the introduction, the input box and the result line) only where
# the selection is text that fits: with no one holding it, with no text in
# it, with text of a type the program does not know, or with one character
# beyond the box's room, the box keeps what it had; text that just fills the
# room goes in whole. The calculation then comes out as typed.
# Usage: middle_click.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
: >"$tmp/empty"
printf 'no text' >"$tmp/unknown"
# The pasted text is sevens, which no box holds before.
sevens() { head -c "$1" /dev/zero | tr '\0' 7 >"$tmp/sevens"; }

# One middle click on the box in hand, then what it holds: it must be what
# it held, or with KEPT "fits", that with the room it had left filled with
# sevens.
try() { # DESCRIPTION KEPT
  local text pasted
  "${click[@]}" 2
  text=$(copy_focused_line "$window")
  echo "$name, $1: it holds ${#text} characters"
  if [ "${2:-}" = fits ]; then
    pasted=${text//[^7]/}
    [ "${text//7/}" = "$held" ] && [ "${#pasted}" -eq "$left" ] ||
      fail "$name, $1: the $left characters that fit did not go in whole"
  else
    [ "$text" = "$held" ] || fail "$name, $1: the box does not hold what it had"
  fi
}

# Every case on one box: WINDOW is the window it is in, ROOM how many
# characters it takes, HELD what it holds, and CLICK the command that clicks
# it with the button named after it.
middle_clicks() { # NAME WINDOW ROOM HELD CLICK...
  name=$1 window=$2 room=$3 held=$4
  shift 4
  click=("$@")
  left=$((room - ${#held}))
  nobody_holds primary
  try "nobody holding the selection"
  xclip_offers primary UTF8_STRING "$tmp/empty"
  try "the selection empty"
  xclip_offers primary application/x-unknown "$tmp/unknown"
  try "the selection of an unknown type"
  sevens $((left + 1))
  xclip_offers primary UTF8_STRING "$tmp/sevens"
  try "one character beyond the room"
  sevens "$left"
  xclip_offers primary UTF8_STRING "$tmp/sevens"
  try "the room filled" fits
}

start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"

# The introduction is made to hold a short text of our own.
click_control "$main" CircuitText1
keys_to "$main" ctrl+a a b
middle_clicks introduction "$main" 16384 ab click_control "$main" CircuitText1

click_control "$main" CircuitOption2
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"
xdotool windowfocus --sync "$box"
xdotool type --delay 10 -- 12
middle_clicks "the input box" "$box" 4096 12 click_box_field "$box"
keys_to "$box" ctrl+a BackSpace
answer_box 100
answer_box 100
answer_box 0
wait_for_entry_end

middle_clicks "the result line" "$main" 4096 "Total Resistance is 50 Ohms" \
  click_control "$main" CircuitText2

end_from_result "$main"
expect_clean_end "$program_pid"
