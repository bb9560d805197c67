#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a Wayland session whose Wayland Qt cannot use (qt6-wayland is not
# installed, or the compositor cannot be reached), Qt goes on to X11 (there
# XWayland, here the test's own X server): the program runs there and says
# nothing of the platform that nobody asked for. Where QT_QPA_PLATFORM asks
# for Wayland, Qt's warning that it could not have it stays.
# Usage: wayland_session_on_x11.sh PROGRAM
set -euo pipefail
program=$1

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
mkdir -m 700 "$tmp/runtime"
copy_without_the_wayland_plugin "$program"

failures=0
# case_ NAME PROGRAM SAID ENV... [-- ARGUMENT...]: the program, on a Wayland
# session with the given environment, shows its main window on the X server
# and ends by keyboard with status 0; all it wrote to standard error matches
# SAID, an extended pattern, or is nothing where SAID is empty.
case_() {
  local name=$1 run=$2 said=$3 main environment=()
  shift 3
  while [ $# -gt 0 ] && [ "$1" != -- ]; do environment+=("$1") && shift; done
  [ $# -eq 0 ] || shift
  start_program env XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$tmp/runtime" \
    "${environment[@]}" "$run" "$@" 2>"$tmp/err"
  main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "$name: no main window"
  end_from_start "$main"
  expect_clean_end "$program_pid" >/dev/null
  printf '%-50s said: %s\n' "$name" "$(tr '\n' '|' <"$tmp/err")"
  if [ -z "$said" ]; then [ ! -s "$tmp/err" ]; else grep -Eqz -- "$said" "$tmp/err"; fi ||
    { echo "  FAIL: what it said does not match $said" >&2; failures=$((failures + 1)); }
}

case_ "without qt6-wayland" "$without_wayland" '' WAYLAND_DISPLAY=wayland-1
if wayland_plugin_installed; then
  case_ "with qt6-wayland, the compositor out of reach" "$program" '' WAYLAND_DISPLAY=wayland-97
fi
case_ "without qt6-wayland, QT_QPA_PLATFORM=wayland;xcb" "$without_wayland" \
  '^qt\.qpa\.plugin: Could not find the Qt platform plugin "wayland" in ""'$'\n''$' \
  WAYLAND_DISPLAY=wayland-1 "QT_QPA_PLATFORM=wayland;xcb"
case_ "without qt6-wayland, -platform wayland;xcb" "$without_wayland" \
  '^qt\.qpa\.plugin: Could not find the Qt platform plugin "wayland" in ""'$'\n''$' \
  WAYLAND_DISPLAY=wayland-1 -- -platform "wayland;xcb"

[ "$failures" -eq 0 ] || fail "$failures case(s) wrong"
