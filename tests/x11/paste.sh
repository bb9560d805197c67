#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pastes from an empty clipboard and an empty selection, as after a login,
# into every text box of the real program: Ctrl+V, Shift+Insert and the
# middle button in the introduction, the input box and the result line. The
# program must take them all and still finish the calculation.
# Usage: paste.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

empty_pastes() { keys_to "$1" ctrl+v shift+Insert; }

start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
click_control "$main" CircuitText1
empty_pastes "$main"
click_control "$main" CircuitText1 2
echo "pasted into the introduction"

click_control "$main" CircuitOption2
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"
empty_pastes "$box"
click_box_field "$box" 2
echo "pasted into the input box"
answer_box 100
answer_box 100
answer_box 0
wait_for_entry_end

# A click puts the caret into the line; the Tab key would select the line,
# and a paste replaces a selection even with nothing.
click_control "$main" CircuitText2
empty_pastes "$main"
click_control "$main" CircuitText2 2
echo "pasted into the result line"
line=$(copy_focused_line "$main")
echo "result: $line"
[ "$line" = "Total Resistance is 50 Ohms" ] || fail "expected 'Total Resistance is 50 Ohms'"

end_from_result "$main"
expect_clean_end "$program_pid"
