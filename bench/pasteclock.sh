#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a paste costs in the input box of the real program, for each size in
# megabytes given: the paste itself (from Ctrl+V until the box has dealt with
# it, the transfer from the clipboard's holder included), the cost of one key
# afterwards (200 keys typed at machine speed), each less an empty round, and
# the program's peak memory. A round ends once a copy of the field comes
# back, which the box makes only after every key before it. Last, what a
# short paste costs that a typed key does not, over 100 pastes in a row
# from the same holder, each undone by a Backspace, against 100 digits
# typed and undone: a round trip to a holder or to the server is a fraction
# of a millisecond, less than one paste alone shows.
# Usage: pasteclock.sh PROGRAM MEGABYTES...
set -euo pipefail
program=$1
shift

# shellcheck source=../tests/x11/session.sh
source "$(dirname "$0")/../tests/x11/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
now() { echo "${EPOCHREALTIME/./}"; }
# Waits until the field's text comes back through the clipboard.
copied() {
  xclip_holds clipboard "$not_copied_yet"
  xdotool key --delay 0 ctrl+a ctrl+c End
  for _ in $(seq "$patience"); do
    case $(xclip -o -selection clipboard 2>/dev/null | head -c ${#not_copied_yet}) in
      "" | "$not_copied_yet") ;;
      *) return 0 ;;
    esac
    sleep 0.001
  done
  fail "nothing was copied"
}
round() { # KEYS...
  local start
  start=$(now)
  [ $# -eq 0 ] || xdotool key --delay 0 "$@"
  copied
  echo $(($(now) - start))
}

# Starts the program, opens its input box for Series and types 5 into it;
# the box's window in box.
open_box_holding_5() {
  start_program "$program"
  main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
  click_control "$main" CircuitOption1
  click_control "$main" CircuitCommand1
  box=$(find_window '^Total Resistance$') || fail "no input box"
  xdotool windowfocus --sync "$box"
  xdotool type -- 5
}

printf '%8s %12s %14s %10s\n' "MB" "paste (ms)" "a key (ms)" "peak (MB)"
for megabytes in "$@"; do
  open_box_holding_5
  # A key that types nothing, so that the empty round starts xdotool too.
  empty=$(round Shift_L)
  head -c $((megabytes * 1000000)) /dev/zero | tr '\0' 7 >"$tmp/text"
  xclip -selection clipboard -i "$tmp/text"
  # xclip takes the clipboard from the program, which holds the last copy,
  # in a process it leaves behind: the paste waits until it has.
  for _ in $(seq "$patience"); do
    [ "$(xclip -o -selection clipboard -t TARGETS 2>/dev/null | tr '\n' ' ')" = "TARGETS UTF8_STRING " ] && break
    sleep 0.05
  done
  paste=$(round ctrl+v)
  keys=()
  for _ in $(seq 100); do keys+=(1 BackSpace); done
  typed=$(round "${keys[@]}")
  peak=$(awk '/VmHWM/{print int($2 / 1024)}' "/proc/$program_pid/status")
  awk -v mb="$megabytes" -v paste="$paste" -v typed="$typed" -v empty="$empty" -v peak="$peak" \
    'BEGIN { printf "%8s %12.1f %14.3f %10d\n", mb, (paste - empty) / 1000, (typed - empty) / 200 / 1000, peak }'
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
done

open_box_holding_5
round Shift_L >/dev/null
printf 5 | xclip -selection clipboard -i
for _ in $(seq "$patience"); do
  [ "$(xclip -o -selection clipboard -t TARGETS 2>/dev/null | tr '\n' ' ')" = "TARGETS UTF8_STRING " ] && break
  sleep 0.05
done
pastes=()
typed=()
for _ in $(seq 100); do
  pastes+=(ctrl+v BackSpace)
  typed+=(1 BackSpace)
done
pasted=$(round "${pastes[@]}")
keyed=$(round "${typed[@]}")
awk -v pasted="$pasted" -v keyed="$keyed" \
  'BEGIN { printf "a short paste again and again: %.3f ms each, less a typed key\n", (pasted - keyed) / 100 / 1000 }'
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
