#!/usr/bin/env bash
# Starts the real program on an X server, checks that its main window appears
# with its caption, place and size, then ends it as a user would: End, then
# Good-Bye. The program must leave with status 0 and no window behind.
set -euo pipefail
program=$1

source "$(dirname "$0")/session.sh"

geometry() { # prints: x y width height of a top-level window
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                           /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

"$program" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(find_window '^Finding Total Resistance in a Circuit$') ||
  fail "the main window did not appear"
read -r x y width height < <(geometry "$main")
menu=$((height - 276))
echo "main window at $x,$y, $width x $height, menu bar $menu px"
[ "$width" -eq 446 ] || fail "inner width $width, not 446"
[ "$menu" -gt 0 ] || fail "no room for the menu bar above the 276 px inner area"
[ "$x" -eq 108 ] && [ $((y + menu)) -eq 117 ] || fail "inner area not at 108,117"
xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 window icon"

# End stands at 296,120 (105 x 33) in the inner area.
xdotool mousemove --window "$main" $((296 + 50)) $((menu + 120 + 16)) click 1
thanks=$(find_window '^Thanks!$') ||
  fail "the farewell window did not appear"
read -r x y width height < <(geometry "$thanks")
echo "farewell window at $x,$y, $width x $height"
[ "$x $y $width $height" = "76 101 446 276" ] || fail "farewell window misplaced"
xwininfo -id "$main" | grep -q 'IsUnMapped' || fail "the main window is still shown"

# Good-Bye stands at 184,184 (81 x 33).
xdotool mousemove --window "$thanks" $((184 + 40)) $((184 + 16)) click 1
expect_clean_end $pid
trap - EXIT
