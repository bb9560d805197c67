#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program on an X server and checks what the window manager
# is told: the main window's caption, place, size and icon, and the farewell
# window's fixed size and lack of minimise and maximise buttons. Then ends it
# as a user would, End and Good-Bye by keyboard: status 0, no window behind.
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"


start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') ||
  fail "the main window did not appear"
read -r x y width height < <(geometry "$main")
menu=$(menu_height "$main")
read -r left top inner_width _ < <(twips Circuit)
echo "main window at $x,$y, $width x $height, menu bar $menu px"
[ "$width" -eq "$(px "$inner_width")" ] || fail "inner width $width, not $(px "$inner_width")"
[ "$menu" -gt 0 ] || fail "no room for the menu bar above the inner area"
[ "$x" -eq "$(px "$left")" ] && [ $((y + menu)) -eq "$(px "$top")" ] ||
  fail "inner area not at $(px "$left"),$(px "$top")"
output_matches 'Icon \(32 x 32\)' xprop -id "$main" _NET_WM_ICON || fail "no 32 x 32 window icon"
output_matches 'Icon \(16 x 16\)' xprop -id "$main" _NET_WM_ICON || fail "no 16 x 16 window icon"

# From Series, the first stop, Tab passes Begin and reaches End.
keys_to "$main" Tab Tab Return
thanks=$(find_window '^Thanks!$') || fail "the farewell window did not appear"
read -r x y width height < <(geometry "$thanks")
read -r left top inner_width inner_height < <(twips Thanks)
echo "farewell window at $x,$y, $width x $height"
[ "$x $y $width $height" = "$(px "$left") $(px "$top") $(px "$inner_width") $(px "$inner_height")" ] ||
  fail "farewell window misplaced"
viewable "$main" && fail "the main window is still shown"
hints=$(xprop -id "$thanks" WM_NORMAL_HINTS _MOTIF_WM_HINTS)
echo "$hints"
size="$(px "$inner_width") by $(px "$inner_height")"
grep -q "minimum size: $size" <<<"$hints" && grep -q "maximum size: $size" <<<"$hints" ||
  fail "the farewell window can be resized"
# Motif hints: flags, functions, decorations. Functions without minimise (8)
# and maximise (16), whether given as "all but" (bit 1) or one by one.
functions=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = [0-9a-fx]*, \([0-9a-fx]*\),.*/\1/p' <<<"$hints")
[ -n "$functions" ] || fail "no Motif hints on the farewell window"
functions=$((functions))
if ((functions & 1)); then
  ((functions & 8)) && ((functions & 16)) || fail "the farewell window can be minimised or maximised"
else
  ((functions & 8)) || ((functions & 16)) && fail "the farewell window can be minimised or maximised"
fi

keys_to "$thanks" space
expect_clean_end "$program_pid"
