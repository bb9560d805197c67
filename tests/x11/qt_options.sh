#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every option of Qt 6.4's own, as its QGuiApplication and QApplication
# documentation names them, in each form Qt reads: with one dash and with
# two, its value after it or after "=" where Qt takes that. Each must bring
# the main window up, Qt having taken it; a form Qt does not read, or an
# option of a platform other than the one that runs, is refused with one
# line and status 2 before any window shows. The program's --help-all names
# the same options.
# Usage: qt_options.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

tmp=$(mktemp -d)
at_exit "rm -rf '$tmp'"
echo 'QPushButton { font-weight: bold; }' >"$tmp/style.qss"
screen=$(xdpyinfo)
visual=$(awk '/default visual id:/ { print $NF; exit }' <<<"$screen")

# The documented options, and a value for those that take one.
documented=(qmljsdebugger platform platformpluginpath platformtheme plugin qwindowgeometry
  qwindowicon qwindowtitle reverse session display geometry title icon name nograb dograb
  visual style stylesheet widgetcount testability)
declare -A value=(
  [qmljsdebugger]=port:3768 [platform]=xcb [platformpluginpath]=/nonexistent
  [platformtheme]=nosuch [plugin]=nosuch [qwindowgeometry]=320x240+10+10 [qwindowicon]=/nonexistent.png
  [qwindowtitle]=Options [session]=one_two [display]=$DISPLAY [geometry]=320x240+10+10
  [title]=Options [icon]=/nonexistent.png [name]=options [visual]=$visual [style]=fusion
  [stylesheet]=$tmp/style.qss
)
joined=(qmljsdebugger style stylesheet)

# The program's list of Qt's options holds the documented ones, and no more.
help=$(env -u DISPLAY "$program" --help-all)
listed=$(sed -n "/^Qt's own options:/,\$p" <<<"$help" | grep -oE '^  -[a-z]+' | tr -d ' -' | sort)
[ "$listed" = "$(printf '%s\n' "${documented[@]}" | sort)" ] ||
  fail "--help-all lists other options than Qt's documentation: $(tr '\n' ' ' <<<"$listed")"

failures=0
# Shows the main window with ARGUMENT..., Qt having taken them all.
taken() {
  local err=$tmp/err ids=
  start_program "$program" "$@" 2>"$err"
  for _ in $(seq "$patience"); do
    ids=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null) && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -n "$ids" ]; then
    echo "taken: $*"
  else
    echo "FAIL: no window with $*; it said:"
    cat "$err"
    failures=$((failures + 1))
  fi
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
}
# Refused with status 2 and a line that matches PATTERN, and no window.
refused() {
  local pattern=$1 status=0 said
  shift
  said=$(timeout 60 "$program" "$@" 2>&1) || status=$?
  if [ "$status" -eq 2 ] && [[ $said =~ ^total-resistance:\ ${pattern}$'\n'"Try 'total-resistance --help' for more information."$ ]]; then
    echo "refused: $*"
  else
    echo "FAIL: $* gave status $status, saying: $said"
    failures=$((failures + 1))
  fi
}

for option in "${documented[@]}"; do
  for dashes in - --; do
    if [ -n "${value[$option]:-}" ]; then
      taken "$dashes$option" "${value[$option]}"
    else
      taken "$dashes$option"
    fi
  done
done
for option in "${joined[@]}"; do
  taken "-$option=${value[$option]}"
  taken "--$option=${value[$option]}"
done

refused "Qt's option '-display' takes its value as the next argument, not after '='" "-display=$DISPLAY"
refused "Qt's option '--platform' takes its value as the next argument, not after '='" --platform=xcb
refused "Qt's option '-reverse' takes no value" -reverse=yes
refused "Qt's option '-style' needs a value" -style
refused "Unknown option 'sync'\\." -sync
# Qt reads these on the X11 platform alone.
refused "Qt's platform \"offscreen\" does not take '-display'" -platform offscreen -display "$DISPLAY"
refused "Qt's platform \"offscreen\" does not take '-title'" -platform offscreen -title Options

[ "$failures" -eq 0 ] || fail "$failures of the command lines were not taken as Qt takes them"
