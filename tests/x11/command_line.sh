#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line is answered before anything of the platform: with no
# display at all, --help and --version print their text and leave with status
# 0, and an unknown option or an argument, also beside those, leaves with one
# line, a hint and status 2. Qt's own options pass on to Qt, which then finds
# no platform.
# Usage: command_line.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

out=$(mktemp)
err=$(mktemp)
at_exit "rm -f '$out' '$err'"
failures=0
# row STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENT...: each pattern is an
# extended regular expression for the whole stream, less its last line feed.
row() {
  local status=$1 stdout=$2 stderr=$3 got=0 said_out said_err
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" >"$out" 2>"$err" || got=$?
  said_out=$(<"$out")
  said_err=$(<"$err")
  if [ "$got" -ne "$status" ] || ! [[ $said_out =~ ^${stdout}$ ]] || ! [[ $said_err =~ ^${stderr}$ ]]; then
    echo "FAIL: $* gave status $got, not $status; stdout:"
    cat "$out"
    echo "stderr:"
    cat "$err"
    failures=$((failures + 1))
  else
    echo "ok: $*"
  fi
}
line=$'[^\n]*\n'
usage="Usage: total-resistance \\[options\\]
Finds the total resistance $line(.*)?Options:
  -h, --help $line  --help-all $line  -v, --version [^
]*"
hint="
Try 'total-resistance --help' for more information."
version="total-resistance [0-9]+\\.[0-9]+\\.[0-9]+"
row 0 "$usage" "" --help
row 0 "$usage" "" -h
row 0 "$usage

Qt's own options:
(.*
)?  -display <display>  \(X11\)
.*" "" --help-all
row 0 "$version" "" --version
row 0 "$version" "" -v
row 0 "$version" "" -style fusion --platform nosuch -reverse -v
row 2 "" "total-resistance: Unknown option 'bogus'\\.$hint" --bogus
row 2 "" "total-resistance: Unknown option 'bogus'\\.$hint" -bogus
row 2 "" "total-resistance: takes no arguments, but was given 'extra'$hint" extra
# An argument beside the options that print and end is refused all the same.
for option in --help --help-all --version -v; do
  row 2 "" "total-resistance: takes no arguments, but was given 'extra'$hint" "$option" extra
  row 2 "" "total-resistance: takes no arguments, but was given 'extra'$hint" extra "$option"
done
row 1 "" 'total-resistance: no display to show the windows on: no platform plugin "nosuch" is installed' \
  -style=fusion -platform nosuch
[ "$failures" -eq 0 ] || fail "$failures of the command lines were not answered as they should be"
