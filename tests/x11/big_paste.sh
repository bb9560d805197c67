#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ten megabytes on one line, pasted into every text box of the real program
# with Ctrl+V and the middle button, under an address-space limit of the
# program's own idle size on this system and 100 MB more, where the build
# allows one: each paste is refused whole, the program goes on running and
# the boxes keep what they had, so the calculation comes out as typed. (That a middle click at the same spots pastes what fits,
# middle_click.sh shows.)
# Usage: big_paste.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

# The program's idle size: its address space once its window shows, with
# no limit. The sanitizers reserve terabytes of address space at start.
limit=()
if ! ldd "$program" | grep -q libasan; then
  start_program "$program"
  find_window '^Finding Total Resistance in a Circuit$' >/dev/null || fail "no main window"
  idle_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$program_pid/status")
  kill "$program_pid"
  wait "$program_pid" || true
  limit=(prlimit --as=$(((idle_kb + 100000) * 1024)))
  echo "idle: $((idle_kb / 1000)) MB; the limit: $((idle_kb / 1000 + 100)) MB"
fi

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
head -c 10000000 /dev/zero | tr '\0' 7 >"$tmp/ten-megabytes"
# xclip stays in the background as the owner of both, serving the text. It
# takes them from that background process, which may run only after xclip
# has returned; until then no one holds them, the server being new.
for selection in clipboard primary; do
  xclip -selection "$selection" -i "$tmp/ten-megabytes"
  for _ in $(seq "$patience"); do
    xclip -o -selection "$selection" -t TARGETS >/dev/null 2>&1 && continue 2
    sleep 0.05
  done
  fail "xclip did not take the $selection selection"
done

start_program "${limit[@]}" "$program"
main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
big_pastes() { keys_to "$1" ctrl+v; }

click_control "$main" CircuitText1
big_pastes "$main"
click_control "$main" CircuitText1 2
echo "pasted into the introduction"

click_control "$main" CircuitOption1
click_control "$main" CircuitCommand1
box=$(find_window '^Total Resistance$') || fail "no input box"
xdotool windowfocus --sync "$box"
xdotool type --delay 10 -- 12
big_pastes "$box"
click_box_field "$box" 2
echo "pasted into the input box"
xdotool key --window "$box" End
xdotool type --delay 10 -- 3
xdotool key Return
answer_box 0
wait_for_entry_end

click_control "$main" CircuitText2
big_pastes "$main"
click_control "$main" CircuitText2 2
echo "pasted into the result line"
kill -0 "$program_pid" || fail "the program ended"
line=$(copy_focused_line "$main")
echo "result: $line"
[ "$line" = "Total Resistance is 123 Ohms" ] || fail "expected 'Total Resistance is 123 Ohms'"

end_from_result "$main"
expect_clean_end "$program_pid"
