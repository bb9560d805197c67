#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop's font changes under the running program, through qt6ct, from
# 9 to 18 points while the input box is up with an answer half typed: the
# main window and the box are laid out again as a fresh start at 18 points
# lays them out (within 2 px), the main window where it stood, and the
# answer is kept and counted. Back to 9 points with the farewell window up,
# that is laid out again at its usual size.
# Usage: font_change.sh PROGRAM   (on a 1024x768 X server)
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_window_manager

size_of() { # WINDOW
  local width height
  read -r _ _ width height < <(geometry "$1")
  echo "$width $height"
}

# A fresh start at 18 points, measured.
desktop_font 18
start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
read -r main_width main_height < <(size_of "$main")
begin_calculation "$main" series
box=$(find_window '^Total Resistance$') || fail "no input box"
read -r box_width box_height < <(size_of "$box")
answer_box 0
wait_for_entry_end
keys_to "$main" Tab Tab Return # from Another? past Series and the disabled Begin to End
thanks=$(find_window '^Thanks!$') || fail "no farewell window"
read -r thanks_width thanks_height < <(size_of "$thanks")
echo "at 18 points from the start: main window $main_width x $main_height," \
  "input box $box_width x $box_height, farewell window $thanks_width x $thanks_height"
keys_to "$thanks" space
expect_clean_end "$program_pid"

# A start at 9 points, the font changed under the open box.
desktop_font 9
start_program "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
read -r x y width height < <(geometry "$main")
echo "at 9 points: main window at $x,$y, $width x $height"
begin_calculation "$main" series
box=$(find_window '^Total Resistance$') || fail "no input box"
xdotool windowfocus --sync "$box"
xdotool type --delay 10 12
read -r _ _ width height < <(geometry "$box")
echo "at 9 points: input box $width x $height"

desktop_font 18
wait_for_size "$main" "$main_width" "$main_height"
wait_for_size "$box" "$box_width" "$box_height"
read -r new_x new_y width height < <(geometry "$main")
echo "changed to 18 points: main window at $new_x,$new_y, $width x $height;" \
  "input box $(size_of "$box" | tr ' ' x)"
[ "$new_x,$new_y" = "$x,$y" ] || fail "the main window moved from $x,$y to $new_x,$new_y"
xdotool windowfocus --sync "$box"
xdotool key Return
answer_box 0
line=$(result_line "$main")
[ "$line" = "Total Resistance is 12 Ohms" ] || fail "the answer typed before the change gave '$line'"

keys_to "$main" shift+Tab Return # from the line back to End
thanks=$(find_window '^Thanks!$') || fail "no farewell window"
wait_for_size "$thanks" "$thanks_width" "$thanks_height"
read -r _ _ inner_width inner_height < <(twips Thanks)
desktop_font 9
wait_for_size "$thanks" "$(px "$inner_width")" "$(px "$inner_height")"
echo "back to 9 points: farewell window $(size_of "$thanks" | tr ' ' x)"
keys_to "$thanks" space
expect_clean_end "$program_pid"
