#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole program natively on Wayland, by keyboard: 100 and 200 in series,
# with -5 refused between them; then thirteen values, the notice before the
# fourteenth, and the fourteenth; About; End and Good-Bye, and status 0. Each
# box must come up over the main window with the keyboard, and the keyboard
# must come back to the main window when the entry is over.
# Usage: calculation.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=../x11/session.sh
source "$(dirname "$0")/../x11/session.sh"
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

start_accessible_session
start_program "$program"
main_window_ready
keys space Tab space
question 1
keys 1 0 0 Return
question 2
keys minus 5 Return
window_up 'alert: Input Error |  | Resistors cannot have negative values.  Redo.'
keys Return
question 2
keys 2 0 0 Return
question 3
keys 0 Return
result_is 'Total Resistance is 300 Ohms'
echo "100 and 200 in series, -5 refused: 300 Ohms"

# Another? starts over.
keys space
main_window_ready
keys space Tab space
for n in $(seq 13); do
  question "$n"
  keys 1 Return
done
window_up 'alert: Total Resistance |  | Last Resistor, Please!'
keys Return
question 14
keys 1 Return
result_is 'Total Resistance is 14 Ohms'
echo "fourteen values, the notice before the last: 14 Ohms"

keys alt+a
window_up 'alert: Total Resistance |  | Strandel\nTotal Resistance *'
keys Return
result_is 'Total Resistance is 14 Ohms'
echo "About shown and closed"

end_after_result
expect_clean_end "$program_pid"
