#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Texts from holders that hand them over, as the program reads them itself:
# in parts (INCR) from a holder of the test's own and from xclip, as STRING
# (Latin-1) where a holder offers no UTF-8, through Ctrl+V, Shift+Insert,
# Ctrl+Shift+Insert (the selection), the middle button and the Paste of a
# box's menu, into the introduction, the input box and the result line.
# Each is pasted whole where it fits the box's room, and refused whole where
# it does not, the box keeping what it had.
# Usage: clipboard_texts.sh PROGRAM SELECTIONHOLDER WMPING
set -euo pipefail
program=$1
selection_holder=$2
wm_ping=$3

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=clipboard_holders.sh
source "$(dirname "$0")/clipboard_holders.sh"

# A text of FILE's name: WORDS words of eleven characters.
words() { # FILE WORDS
  local i
  for ((i = 0; i < $2; i++)); do printf 'resistor%02d ' $((i % 100)); done >"$holder_dir/$1"
}
words fits 1100     # 12100 characters: within the introduction's room
words too-long 2000 # 22000: beyond it
printf '\xe9' >"$holder_dir/latin1"
printf '\xce\xa9' >"$holder_dir/omega"
printf 34 >"$holder_dir/34"
printf 2345678 >"$holder_dir/parts"
printf 0 >"$holder_dir/0"
printf X >"$holder_dir/X"
# Two megabytes: xclip hands over in parts what is longer than one.
head -c 2000000 /dev/zero | tr '\0' 7 >"$holder_dir/two-megabytes"

expect_box() { # WINDOW WHERE EXPECTED
  local held
  held=$(copy_focused_line "$1")
  echo "$2 holds ${#held} characters: ${held:0:40}..."
  [ "$held" = "$3" ] || fail "expected the $2 to hold ${3:0:40}... (${#3} characters)"
}

start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"

# The introduction, emptied: the middle button pastes where it is pressed.
click_control "$main" CircuitText1
keys_to "$main" ctrl+a Delete
caught_up "$main"
hold --offer STRING serve "$holder_dir/latin1" primary
click_control "$main" CircuitText1 2
caught_up "$main"
let_go
hold --parts 1000 serve "$holder_dir/fits" clipboard
keys_to "$main" ctrl+End ctrl+v
caught_up "$main"
let_go
hold --parts 1000 serve "$holder_dir/too-long" clipboard
click_control "$main" CircuitText1 3
choose_from_menu "$main" p
keys_to "$main" ctrl+v ctrl+End 2
caught_up "$main"
let_go
expect_box "$main" introduction "é$(cat "$holder_dir/fits")2"

click_control "$main" CircuitOption1
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"
read -r width height < <(xdotool getwindowgeometry "$box" | awk '/Geometry/{split($2, s, "x"); print s[1], s[2]}')
field() { xdotool mousemove --window "$box" $((width / 2)) $((height * 55 / 100)) click "$1"; }
hold serve "$holder_dir/omega" primary
field 2
caught_up "$box"
let_go
# xclip takes the clipboard from a process it leaves behind, which may come
# to run only after xclip has returned.
xclip -selection clipboard -i "$holder_dir/two-megabytes"
for _ in $(seq "$patience"); do
  [ "$(timeout 10 xclip -o -selection clipboard 2>/dev/null | wc -c)" = 2000000 ] && break
  sleep 0.05
done
keys_to "$box" shift+Insert
caught_up "$box"
hold serve "$holder_dir/34" clipboard
field 3
choose_from_menu "$box" p
keys_to "$box" End 5
caught_up "$box"
let_go
expect_box "$box" "input box" "Ω345"
keys_to "$box" ctrl+a 1 2 Return 0 Return
wait_for_entry_end

click_control "$main" CircuitText2
keys_to "$main" ctrl+a 1
caught_up "$main"
hold --parts 3 serve "$holder_dir/parts" clipboard
keys_to "$main" ctrl+v End 9
caught_up "$main"
let_go
hold serve "$holder_dir/X" clipboard
hold serve "$holder_dir/0" primary
keys_to "$main" ctrl+shift+Insert
caught_up "$main"
expect_box "$main" "result line" 1234567890

end_from_result "$main"
expect_clean_end "$program_pid"
