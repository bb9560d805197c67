#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Answers typed ahead, at machine speed: once the first question is up, the
# answers to thirteen questions are typed with no pause between keys, each
# ended by Return, under a window manager as on a desktop. Every key typed
# after a Return belongs to the next question, so the total must be exact.
# The "Last Resistor, Please!" notice is then answered, and a zero ends the
# entry at the fourteenth question.
# Usage: type_ahead.sh PROGRAM [MS-PER-KEY]
set -euo pipefail
program=$1
delay=${2:-0}

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

start_window_manager
start_program "$program"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
begin_calculation "$main" series
box=$(find_window '^Total Resistance$') || fail "no first question"
xdotool windowfocus --sync "$box"
keys=() sum=0
for n in $(seq 13); do
  value=$((n * 101))
  sum=$((sum + value))
  for ((i = 0; i < ${#value}; i++)); do keys+=("${value:i:1}"); done
  keys+=(Return)
done
xdotool key --delay "$delay" "${keys[@]}"

notice=$(message_beside "$box") || fail "no 'Last Resistor, Please!' notice after thirteen answers"
keys_to "$notice" Return
wait_until_gone "$notice"
answer_box 0

expected="Total Resistance is ${sum:0:-3},${sum: -3} Ohms"
line=$(result_line "$main")
echo "typed at $delay ms a key: $line"
[ "$line" = "$expected" ] || fail "expected '$expected'"
end_from_result "$main"
expect_clean_end "$program_pid"
