#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a small screen at a large scale (QT_SCALE_FACTOR=3 on 1280 x 1024) the
# main window cannot stand at its usual place: it must be moved so that its
# buttons and its result line lie on the screen, and so must the input box.
# Usage: small_screen.sh PROGRAM   (on a 1280x1024 X server)
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
export QT_SCALE_FACTOR=3
scale=3

read -r _ _ screen_width screen_height < <(geometry "$(xwininfo -root | awk '/Window id/{print $4}')")
# Qt measures the screen in logical pixels, 1280 / 3 rounded to 427, so a
# part of one logical pixel may stand past the edge.
slack=$((scale - 1))
on_screen() { # name left top width height, in device pixels
  echo "$1 at $2,$3, $4 x $5"
  [ "$2" -ge 0 ] && [ "$3" -ge 0 ] && [ $(($2 + $4)) -le $((screen_width + slack)) ] &&
    [ $(($3 + $5)) -le $((screen_height + slack)) ] ||
    fail "$1 is not on the ${screen_width}x$screen_height screen"
}
control() { # window-x window-y menu name
  local left top width height
  read -r left top width height < <(twips "$4")
  on_screen "$4" $(($1 + $(px $((left * scale))))) $(($2 + $3 + $(px $((top * scale))))) \
    "$(px $((width * scale)))" "$(px $((height * scale)))"
}

start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
read -r x y width height < <(geometry "$main")
read -r _ _ _ inner_height < <(twips Circuit)
menu=$((height - $(px $((inner_height * scale)))))
control "$x" "$y" "$menu" CircuitCommand1
control "$x" "$y" "$menu" CircuitCommand2
control "$x" "$y" "$menu" CircuitText2

begin_calculation "$main" series
box=$(find_window '^Total Resistance$') || fail "no input box"
read -r bx by bwidth bheight < <(geometry "$box")
on_screen "the input box" "$bx" "$by" "$bwidth" "$bheight"
answer_box 0
line=$(result_line "$main")
[ "$line" = "Total Resistance is  Ohms" ] || fail "result '$line'"
end_from_result "$main"
expect_clean_end "$program_pid"
