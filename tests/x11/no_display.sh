#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where its windows cannot be shown, the program must say what is
# missing in one line and leave with status 1 within a few seconds, rather
# than abort inside Qt with a core dump or wait for ever, whatever DISPLAY,
# WAYLAND_DISPLAY, XDG_SESSION_TYPE and QT_QPA_PLATFORM say.
# Usage: no_display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"

# A display number that no server, with a socket in the file system or an
# abstract one, answers on.
free_display() {
  local n
  for n in $(seq 90 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
    echo ":$n"
    return
  done
  fail "no free display number"
}

# A server of our own, its name in display_name and its pid in server_pid.
start_server() {
  rm -f "$tmp/display"
  setpriv --pdeathsig KILL Xvfb -displayfd 3 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
  server_pid=$!
  at_exit "kill -CONT $server_pid 2>/dev/null; kill $server_pid 2>/dev/null"
  for _ in $(seq 600); do [ -s "$tmp/display" ] && break; sleep 0.05; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  display_name=:$(cat "$tmp/display")
}
# A server that takes the connection and never answers: a stopped Xvfb.
start_server
kill -STOP "$server_pid"
silent_display=$display_name
# One that answers, where DISPLAY points while -display names another.
start_server
live_display=$display_name
nobody=$(free_display)

failures=0
# case NAME PATTERN [ENV...] [-- ARGUMENT...]: the line must match PATTERN
# after the common start, within 10 s, or within the time
# TOTALRES_DISPLAY_TIMEOUT gives, at least that and less than twice it.
case_() {
  local name=$1 pattern=$2 status=0 started elapsed line least=0 most=10000 setting
  local settings=() arguments=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1") && shift; done
  [ $# -eq 0 ] || { shift && arguments=("$@"); }
  for setting in "${settings[@]}"; do
    [[ $setting == TOTALRES_DISPLAY_TIMEOUT=* ]] || continue
    least=$((${setting#*=} * 1000))
    most=$((least * 2))
  done
  mkdir "$tmp/cwd"
  started=$(date +%s%N)
  # A program that found a display to show its windows on runs on: it is
  # ended once it is late.
  (cd "$tmp/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM \
    "${settings[@]}" timeout $((most / 1000 + 10)) "$program" "${arguments[@]}") 2>"$tmp/err" || status=$?
  elapsed=$((($(date +%s%N) - started) / 1000000))
  line=$(cat "$tmp/err")
  printf '%-40s status %s after %5d ms: %s\n' "$name" "$status" "$elapsed" "$line"
  local wrong=
  [ "$status" -eq 1 ] || wrong+=" status $status, not 1;"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || wrong+=" not one line;"
  [[ $line == "total-resistance: no display to show the windows on: "$pattern ]] ||
    wrong+=" the line does not say: $pattern;"
  [ "$elapsed" -ge "$least" ] && [ "$elapsed" -lt "$most" ] || wrong+=" took $elapsed ms;"
  [ -z "$(ls -A "$tmp/cwd")" ] || wrong+=" left $(ls -A "$tmp/cwd") behind;"
  rm -rf "$tmp/cwd"
  [ -z "$wrong" ] || { echo "  FAIL:$wrong" >&2; failures=$((failures + 1)); }
}

case_ "DISPLAY unset" "DISPLAY is not set"
case_ "DISPLAY empty" "DISPLAY is not set" DISPLAY=
case_ "DISPLAY naming no server" "cannot connect to the display $nobody" DISPLAY="$nobody"
case_ "a server that never answers" "the display $silent_display does not answer" \
  DISPLAY="$silent_display" TOTALRES_DISPLAY_TIMEOUT=4
# Qt tries the display that -display or --display names, not DISPLAY's; it
# takes no "-display=" for one, which the command line refuses before Qt
# comes up.
case_ "-display naming a server that never answers" \
  "the display $silent_display does not answer" \
  DISPLAY="$live_display" TOTALRES_DISPLAY_TIMEOUT=4 -- -display "$silent_display"
case_ "--display naming a server that never answers" \
  "the display $silent_display does not answer" \
  DISPLAY="$live_display" TOTALRES_DISPLAY_TIMEOUT=4 -- --display "$silent_display"
case_ "-display naming no server" "cannot connect to the display $nobody" \
  DISPLAY="$live_display" -- -display "$nobody"
# Where Wayland is tried, with Qt's Wayland platform plugin installed and
# without it (a copy of the program that sees no such plugin); what
# libwayland says itself stays out of the line, as what Qt says does.
mkdir -m 700 "$tmp/runtime"
copy_without_the_wayland_plugin "$program"
installed=$program
if wayland_plugin_installed; then
  case_ "a stale WAYLAND_DISPLAY" \
    "cannot connect to the Wayland display wayland-97; DISPLAY is not set" \
    -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-97
  case_ "a stale WAYLAND_DISPLAY in XDG_RUNTIME_DIR" \
    "cannot connect to the Wayland display wayland-97; DISPLAY is not set" \
    XDG_RUNTIME_DIR="$tmp/runtime" WAYLAND_DISPLAY=wayland-97
  case_ "QT_QPA_PLATFORM=wayland;xcb" \
    "cannot connect to the Wayland display wayland-0; DISPLAY is not set" \
    XDG_RUNTIME_DIR="$tmp/runtime" "QT_QPA_PLATFORM=wayland;xcb"
else
  echo "(qt6-wayland is not installed: only the copy that sees no Wayland plugin runs)"
fi
program=$without_wayland
case_ "a stale WAYLAND_DISPLAY, no qt6-wayland" \
  'no platform plugin "wayland" is installed; DISPLAY is not set' \
  -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-97
case_ "QT_QPA_PLATFORM=wayland;xcb, no qt6-wayland" \
  'no platform plugin "wayland" is installed; DISPLAY is not set' \
  XDG_RUNTIME_DIR="$tmp/runtime" "QT_QPA_PLATFORM=wayland;xcb"
program=$installed
case_ "QT_QPA_PLATFORM=XCB" "DISPLAY is not set" QT_QPA_PLATFORM=XCB
case_ "QT_QPA_PLATFORM=xcb:nograb" "DISPLAY is not set" QT_QPA_PLATFORM=xcb:nograb
case_ "QT_QPA_PLATFORM=xcb, DISPLAY naming no server" "cannot connect to the display $nobody" \
  QT_QPA_PLATFORM=xcb DISPLAY="$nobody"
case_ "QT_QPA_PLATFORM naming no plugin" 'no platform plugin "nosuch" is installed' \
  QT_QPA_PLATFORM=nosuch

# The display the line names is the one Qt tries, however the command line
# names it: Qt takes --display as -display, the last -display of several,
# and a value only as the next word (-display=NAME is refused before Qt
# comes up); Xlib opens an empty name as DISPLAY.
# QGuiApplication takes -title's value before the X11 platform looks for
# -display, but only where X11 is the platform it tries first.
silent_case() { # NAME ENV... -- ARGUMENT...
  local name=$1
  shift
  case_ "$name" "the display $silent_display does not answer" TOTALRES_DISPLAY_TIMEOUT=2 "$@"
}
silent_case "-display ''" DISPLAY="$silent_display" -- -display ""
case_ "-display '', DISPLAY naming no server" "cannot connect to the display $nobody" \
  DISPLAY="$nobody" -- -display ""
silent_case "--display" DISPLAY="$nobody" -- --display "$silent_display"
silent_case "the last of two -display" DISPLAY="$nobody" -- \
  -display "$nobody" -display "$silent_display"
silent_case "-title's value -display" DISPLAY="$nobody" -- \
  -title -display -display "$silent_display"
case_ "-title's value -display, X11 tried second" \
  'no platform plugin "nosuch" is installed; cannot connect to the display -display' \
  DISPLAY="$silent_display" "QT_QPA_PLATFORM=nosuch;xcb" -- -title -display -display "$silent_display"

# words_case NAME LAST ENV...: where Qt's own words are asked for, or are all
# there is to say, they come first, as Qt prints them (a line that starts with
# the part of Qt that says it); the last line that is not empty is LAST, a
# pattern.
words_case() {
  local name=$1 last=$2 status=0 lines said
  shift 2
  (env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM "$@" timeout 60 "$program") \
    2>"$tmp/err" || status=$?
  lines=$(wc -l <"$tmp/err")
  said=$(grep . "$tmp/err" | tail -n 1)
  printf '%-40s status %s, %s lines, the last: %s\n' "$name" "$status" "$lines" "$said"
  local wrong=
  [ "$status" -eq 1 ] || wrong+=" status $status, not 1;"
  grep -q '^qt\.qpa\.[a-z]*: ' "$tmp/err" || wrong+=" none of Qt's own words;"
  # shellcheck disable=SC2053 # LAST is a pattern
  [[ $said == $last ]] || wrong+=" the last line is not: $last;"
  [ -z "$wrong" ] || { echo "  FAIL:$wrong" >&2; failures=$((failures + 1)); }
}
no_display="total-resistance: no display to show the windows on: "
words_case "QT_DEBUG_PLUGINS=1" "${no_display}DISPLAY is not set" QT_DEBUG_PLUGINS=1
words_case "QT_LOGGING_RULES for the platform" "${no_display}DISPLAY is not set" \
  "QT_LOGGING_RULES=qt.qpa.*=true"
# A plugin that is there but does not load lacks no display: only Qt knows why.
mkdir "$tmp/broken"
: >"$tmp/broken/libQt6XcbQpa.so.6"
words_case "a platform plugin that does not load" "Available platform plugins are: *" \
  DISPLAY=:0 LD_LIBRARY_PATH="$tmp/broken"
grep -q "no display" "$tmp/err" && { echo "  FAIL: said no display" >&2; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || fail "$failures case(s) wrong"
