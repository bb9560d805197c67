#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One session at the calculator, photographed; run by screenshots.sh on Xvfb.
# With "large-font" the desktop's font is twice Qt's default of 9 points,
# set through qt6ct, and the session runs to the notice before the last value.
# Usage: screenshots-session.sh PROGRAM OUT-DIR [large-font]
set -euo pipefail
program=$1
out=$2
mode=${3:-usual}

# shellcheck source=../tests/x11/session.sh
source "$(dirname "$0")/../tests/x11/session.sh"

settle() { sleep 0.4; }
if [ "$mode" = large-font ]; then
  config=$(mktemp -d)
  at_exit "rm -rf '$config'"
  mkdir -p "$config/qt6ct"
  cat >"$config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
style=Fusion
[Fonts]
general="Sans Serif,18,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="Monospace,18,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
  export XDG_CONFIG_HOME=$config QT_QPA_PLATFORMTHEME=qt6ct
  # The windows stand on the black root window: what is not black is theirs.
  shoot() { import -window root -trim +repage "$out/large-font-$1.png"; }
else
  shoot() { import -window root -crop 500x380+70+55 +repage "$out/$1.png"; }
fi

# A window manager draws the title bars a desktop would.
start_window_manager
start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$')
settle
shoot main-window

if [ "$mode" = large-font ]; then
  begin_calculation "$main" series
  for value in 1 2 3 4 5 6 7 8 9 10 11 12 13; do
    answer_box "$value"
  done
  settle
  shoot last-resistor
  keys_to "$(find_window '^Total Resistance$')" Return
  settle
  shoot input-box
  answer_box 0
  wait_for_entry_end
else
  begin_calculation "$main" parallel
  box=$(find_window '^Total Resistance$')
  xdotool windowfocus --sync "$box"
  xdotool type --delay 30 100
  settle
  shoot input-box
  xdotool key Return
  answer_box 100
  answer_box 0
  wait_for_entry_end
  settle
  shoot result
fi

keys_to "$main" Tab Tab Return # from Another? past Series and the disabled Begin to End
find_window '^Thanks!$' >/dev/null
settle
shoot farewell
good_bye
expect_clean_end "$program_pid"
echo "pictures written to $out/"
