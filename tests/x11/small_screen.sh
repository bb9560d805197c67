#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a screen too small for the layout at its scale (QT_SCALE_FACTOR=3 on
# 1280 x 1024, 2 on 800 x 600, or a font twice the usual size on 800 x 600)
# the windows cannot stand at their usual places and sizes: under a window
# manager, each window and box must stand with its frame wholly on the
# screen, and each control of the windows within its window and on the
# screen, the layout's scale giving way. With one size in points the
# desktop's font is that size from the start, through qt6ct; with two, it
# changes from the first to the second while the main window is up.
# Usage: small_screen.sh PROGRAM [POINTS [LATER-POINTS]]
set -euo pipefail
program=$1
points=${2:-}
later=${3:-}
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
scale=${QT_SCALE_FACTOR:-1}

read -r _ _ screen_width screen_height < <(geometry "$(xwininfo -root | awk '/Window id/{print $4}')")
# Qt measures the screen in logical pixels, 1280 / 3 rounded to 427, so a
# part of one logical pixel may stand past the edge.
slack=$((scale - 1))
fits() { # left top width height, in device pixels
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le $((screen_width + slack)) ] &&
    [ $(($2 + $4)) -le $((screen_height + slack)) ]
}
on_screen() { # name left top width height
  echo "$1 at $2,$3, $4 x $5"
  fits "$2" "$3" "$4" "$5" || fail "$1 is not on the ${screen_width}x$screen_height screen"
}
# A window with the frame the window manager put about it. Once framed, a
# window that finds its frame larger than it guessed moves to fit it: what
# is waited for is the window on the screen.
framed_on_screen() { # name window
  local x y width height left right top bottom _
  for _ in $(seq "$patience"); do
    read -r x y width height < <(geometry "$2")
    read -r left right top bottom < <(frame_extents "$2")
    fits $((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom)) && break
    sleep 0.05
  done
  on_screen "$1 with its frame" $((x - left)) $((y - top)) $((width + left + right)) \
    $((height + top + bottom))
}
# Each control at its place in the table, at the scale the window was laid
# out at: the window's inner width over the table's, in device pixels.
controls_on_screen() { # window table-name menu-height control...
  local window=$1 name=$2 menu=$3 x y width control left top cwidth cheight
  shift 3
  read -r x y width _ < <(geometry "$window")
  read -r _ _ inner_width inner_height < <(twips "$name")
  for control in "$@"; do
    read -r left top cwidth cheight < <(twips "$control")
    read -r left top cwidth cheight < <(awk -v w="$width" -v t="$inner_width" \
      -v l="$left" -v p="$top" -v cw="$cwidth" -v ch="$cheight" \
      'BEGIN { f = w / t; printf "%d %d %d %d\n", l * f, p * f, cw * f, ch * f }')
    [ $((left + cwidth)) -le "$width" ] && [ $((top + cheight)) -le $((inner_height * width / inner_width)) ] ||
      fail "$control reaches out of its window"
    on_screen "$control" $((x + left)) $((y + menu + top)) "$cwidth" "$cheight"
  done
}

start_window_manager
[ -z "$points" ] || desktop_font "$points"
start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
if [ -n "$later" ]; then
  read -r _ _ width height < <(geometry "$main")
  desktop_font "$later"
  wait_for_new_size "$main" "$width" "$height"
fi
framed_on_screen "the main window" "$main"
read -r _ _ width height < <(geometry "$main")
read -r _ _ inner_width inner_height < <(twips Circuit)
menu=$((height - inner_height * width / inner_width))
controls_on_screen "$main" Circuit "$menu" CircuitLabel1 CircuitFrame1 CircuitCommand1 \
  CircuitCommand3 CircuitCommand2 CircuitText1 CircuitText2

begin_calculation "$main" series
box=$(find_window '^Total Resistance$') || fail "no input box"
framed_on_screen "the input box" "$box"
answer_box 0
line=$(result_line "$main")
[ "$line" = "Total Resistance is  Ohms" ] || fail "result '$line'"

# Another? from the result line, then Begin with no kind chosen: a message.
keys_to "$main" Tab space
keys_to "$main" Tab space
message=$(find_window '^Total Resistance$') || fail "no message box"
framed_on_screen "the message box" "$message"
keys_to "$message" Return
wait_until_gone "$message"

keys_to "$main" Tab Return # from Begin to End
thanks=$(find_window '^Thanks!$') || fail "no farewell window"
framed_on_screen "the farewell window" "$thanks"
controls_on_screen "$thanks" Thanks 0 ThanksLabel1 ThanksCommand1
keys_to "$thanks" space
expect_clean_end "$program_pid"
