#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where its windows cannot be shown, the program says what Qt says,
# word for word as the smallest Qt program started the same way on the same
# system, and then leaves with status 1, where that program aborts with a
# core dump.
# Usage: no_display.sh PROGRAM QT-REFERENCE
set -euo pipefail
program=$1
reference=$2
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"

# A display number that no server answers on, with a socket in the file
# system or an abstract one.
nobody=
for n in $(seq 90 400); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
  nobody=:$n
  break
done
[ -n "$nobody" ] || fail "no free display number"

failures=0
# case NAME [VARIABLE=VALUE...] [-- ARGUMENT...]
case_() {
  local name=$1 settings=() arguments=() status=0 reference_status=0
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1") && shift; done
  [ $# -eq 0 ] || { shift && arguments=("$@"); }
  # No core file is written for the reference's abort.
  (ulimit -c 0 && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
    timeout 30 "$reference" "${arguments[@]}" >/dev/null 2>"$tmp/reference") || reference_status=$?
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
    timeout 30 "$program" "${arguments[@]}" >/dev/null 2>"$tmp/program" || status=$?
  if [ "$status" -ne 1 ] || [ "$reference_status" -eq 0 ] || [ "$reference_status" -eq 124 ] ||
    ! cmp -s "$tmp/reference" "$tmp/program"; then
    echo "FAIL: $name: status $status (the reference's $reference_status); it said:"
    cat "$tmp/program"
    echo "where the smallest Qt program said:"
    cat "$tmp/reference"
    failures=$((failures + 1))
  else
    echo "ok: $name: status 1 after: $(head -n 1 "$tmp/program")"
  fi
}
case_ "no DISPLAY" QT_QPA_PLATFORM=xcb
case_ "a display nobody answers on" DISPLAY="$nobody"
case_ "-display naming nobody" DISPLAY="$nobody" -- -display "$nobody"
case_ "a platform plugin that is not there" -- -platform nosuch
case_ "Wayland, but no compositor" QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$tmp"
[ "$failures" -eq 0 ] || fail "$failures of the starts without a display were not answered as they should be"
