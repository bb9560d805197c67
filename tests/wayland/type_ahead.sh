#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys typed ahead natively on Wayland, with no pause between them, each of
# which must land where it was typed, as if it had waited for the one before
# it: the compositor gives a new box the keyboard only once the box is drawn,
# and the keys typed before then reach a window the box already blocks.
#   from_the_first_box     the answers to thirteen questions, once the first
#                          box has the keyboard; the notice, and a zero
#   through_the_error_box  100, -5, Escape on the error box, 200, zero
#   from_the_main_window   Series, Begin and the answers, in one go
#   before_the_box_is_drawn  Begin; once the box is made, and while the
#                          compositor hears nothing more of the program (its
#                          requests are held on their way from the moment it
#                          names the box), the answers, which reach the main
#                          window under the box
#   before_the_error_box_is_drawn  the same for the error box that -5 brings
#                          over the first box: Escape, 200 and zero reach the
#                          first box
# With "busy", the program and weston share one processor with two workers
# that keep it busy meanwhile, so that the boxes come up slowly.
# Usage: type_ahead.sh PROGRAM CASE [busy]
set -euo pipefail
program=$1
case_name=$2
load=${3:-}

# shellcheck source=../x11/session.sh
source "$(dirname "$0")/../x11/session.sh"
# shellcheck source=wayland.sh
source "$(dirname "$0")/wayland.sh"

run=()
if [ "$load" = busy ]; then
  # One of the processors this test may use.
  cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
  taskset -a -pc "$cpu" "$WESTON_PID" >/dev/null
  setpriv --pdeathsig KILL stress-ng --quiet --cpu 2 --taskset "$cpu" --timeout 120 &
  at_exit "kill $! 2>/dev/null"
  run=(taskset -c "$cpu")
  echo "the program and weston on processor $cpu, with two workers keeping it busy"
fi

# The cases before a box is drawn go through a proxy that holds the
# program's requests back from the moment it names the box.
case $case_name in
before_the_box_is_drawn) held_box="Total Resistance" ;;
before_the_error_box_is_drawn) held_box="Input Error" ;;
*) held_box= ;;
esac
if [ -n "$held_box" ]; then
  proxy_log=$(mktemp)
  at_exit "rm -f '$proxy_log'"
  setpriv --pdeathsig KILL /usr/bin/python3 "$wayland_dir/holding_proxy.py" \
    "$XDG_RUNTIME_DIR/wayland-held" "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" "$held_box" \
    >"$proxy_log" 2>&1 &
  proxy=$!
  at_exit "kill $proxy 2>/dev/null"
  wait_for_line "$proxy_log" '^listening$' "$proxy" || fail "the proxy did not start"
  run+=(env WAYLAND_DISPLAY=wayland-held)
fi
# How many messages reached the program through the proxy with the shape of
# a key.
keys_through() { grep -c '^key$' "$proxy_log" || true; }
# Types KEYS... once the program has named the box, and lets its requests go
# once the keys, each pressed and released, have reached it.
type_before_the_box_is_drawn() {
  local before
  wait_for_line "$proxy_log" '^holding$' "$proxy" || fail "no box '$held_box' was made"
  before=$(keys_through)
  type_ahead "$@"
  for _ in $(seq "$patience"); do
    [ "$(keys_through)" -ge $((before + 2 * $#)) ] && break
    sleep 0.05
  done
  [ "$(keys_through)" -ge $((before + 2 * $#)) ] || fail "the keys did not reach the program"
  echo "the keys reached the program before the compositor heard of the box '$held_box'"
  kill -USR2 "$proxy"
}

start_accessible_session
start_program "${run[@]}" "$program"
main_window_ready
type_ahead() { xdotool key --delay 0 "$@"; }

case $case_name in
from_the_first_box)
  keys space Tab space
  question 1
  typed=() sum=0
  for n in $(seq 13); do
    value=$((n * 101))
    sum=$((sum + value))
    for ((i = 0; i < ${#value}; i++)); do typed+=("${value:i:1}"); done
    typed+=(Return)
  done
  type_ahead "${typed[@]}"
  window_up 'alert: Total Resistance |  | Last Resistor, Please!'
  keys Return
  question 14
  keys 0 Return
  expected="Total Resistance is ${sum:0:-3},${sum: -3} Ohms"
  ;;
through_the_error_box)
  keys space Tab space
  question 1
  type_ahead 1 0 0 Return minus 5 Return Escape 2 0 0 Return 0 Return
  expected="Total Resistance is 300 Ohms"
  ;;
from_the_main_window)
  type_ahead space Tab space 1 0 0 Return 2 2 0 Return 0 Return
  expected="Total Resistance is 320 Ohms"
  ;;
before_the_box_is_drawn)
  type_ahead space Tab space
  type_before_the_box_is_drawn 1 0 0 Return 2 2 0 Return 0 Return
  expected="Total Resistance is 320 Ohms"
  ;;
before_the_error_box_is_drawn)
  keys space Tab space
  question 1
  type_ahead 1 0 0 Return minus 5 Return
  type_before_the_box_is_drawn Escape 2 0 0 Return 0 Return
  expected="Total Resistance is 300 Ohms"
  ;;
*) fail "no case $case_name" ;;
esac
result_is "$expected"
echo "typed ahead $case_name${load:+ on a busy processor}: $expected"
end_after_result
expect_clean_end "$program_pid"
