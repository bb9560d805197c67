#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where no display can be reached, the program must say so in one
# line and leave with status 1, rather than abort inside Qt with a core dump.
# Usage: no_display.sh PROGRAM
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check() { # what DISPLAY is: unset, or a display name
  local how=$1 status=0
  if [ "$how" = unset ]; then
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program") 2>"$tmp/err" || status=$?
  else
    (cd "$tmp" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$how" "$program") 2>"$tmp/err" || status=$?
  fi
  echo "DISPLAY $how: status $status: $(cat "$tmp/err")"
  [ "$status" -eq 1 ] || fail "status $status, not 1"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "not one line"
  grep -q '^total-resistance: .*display' "$tmp/err" || fail "the line does not speak of the display"
  [ -z "$(ls "$tmp" | grep -v '^err$' || true)" ] || fail "left a file behind: $(ls "$tmp")"
}
check unset
check ""
check :97
