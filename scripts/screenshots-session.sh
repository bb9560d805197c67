#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One session at the calculator, photographed; run by screenshots.sh on Xvfb.
set -euo pipefail
program=$1
out=$2

# shellcheck source=../tests/x11/session.sh
source "$(dirname "$0")/../tests/x11/session.sh"

settle() { sleep 0.4; }
shoot() { import -window root -crop 500x380+70+55 +repage "$out/$1.png"; }

# A window manager draws the title bars a desktop would.
start_window_manager
start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$')
settle
shoot main-window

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

keys_to "$main" Tab Tab Return # from Another? past Series and the disabled Begin to End
thanks=$(find_window '^Thanks!$')
settle
shoot farewell
good_bye
expect_clean_end "$program_pid"
echo "pictures written to $out/"
