#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ten megabytes on one line on the Wayland clipboard, pasted natively on
# Wayland with Ctrl+V and Shift+Insert into the input box and the result
# line, under an address-space limit where the build allows one:
# each paste is refused whole, the program goes on, and the boxes keep what
# they had, so the calculation comes out as typed.
# Usage: big_paste.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=../x11/session.sh
source "$(dirname "$0")/../x11/session.sh"
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

# The Wayland platform maps some 480 MB of address space as it starts, its
# graphics libraries among them (X11 some 235 MB): the room beyond that is
# what the X11 test leaves under its 300 MB. The sanitizers reserve terabytes
# of address space at start.
limit=(prlimit --as=560000000)
if ldd "$program" | grep -q libasan; then limit=(); fi

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
head -c 10000000 /dev/zero | tr '\0' 7 >"$tmp/ten-megabytes"
start_accessible_session
wayland_clipboard_holds "$tmp/ten-megabytes"
start_program "${limit[@]}" "$program"
main_window_ready
keys space Tab space
question 1
keys 1 2 ctrl+v shift+Insert End 3 Return
echo "pasted into the input box"
question 2
keys 0 Return
result_is 'Total Resistance is 123 Ohms'

# Shift+Tab goes back from Another? to the result line, and again to End;
# Tab from End comes back to the line, once what was typed before is done.
keys shift+Tab
focus_on 'text: Result | '
keys ctrl+v shift+Insert shift+Tab
focus_on 'push button: End | '
echo "pasted into the result line"
keys Tab
line=$(focused_text 'text: Result | ')
echo "result line: $line"
[ "$line" = "Total Resistance is 123 Ohms" ] || fail "expected 'Total Resistance is 123 Ohms'"
kill -0 "$program_pid" || fail "the program ended"

keys shift+Tab
focus_on 'push button: End | '
keys Return
focus_on 'push button: Good-Bye | *'
keys space
expect_clean_end "$program_pid"
