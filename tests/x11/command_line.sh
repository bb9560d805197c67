#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --help and --version are answered with no display at all: they print their
# text and leave with status 0, Qt's own options beside them. What Qt leaves
# once it has taken its own options, an unknown option or an argument, is
# refused with one line, a hint and status 2, after whatever Qt says as it
# starts; --help-all lists Qt's options too, as Qt does. These need the
# display the test runs on.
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
  "${runner[@]}" "$program" "$@" >"$out" 2>"$err" || got=$?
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
usage="Usage: [^ ]*total-resistance \\[options\\]
Finds the total resistance $line(.*)?Options:
  -h, --help $line  --help-all $line  -v, --version [^
]*"
hint="
Try 'total-resistance --help' for more information."
# What Qt may say as it starts, before the program's own words: where the
# locale is not UTF-8, or there is no runtime folder, each Qt says it in
# its own words.
qt_words="(.*
)?"
version="total-resistance [0-9]+\\.[0-9]+\\.[0-9]+"
runner=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
row 0 "$usage" ".*" --help
row 0 "$usage" ".*" -h
row 0 "$version" ".*" --version
row 0 "$version" ".*" -v
row 0 "$version" ".*" -style fusion --platform nosuch -reverse -v
# Qt's own options are Qt's, even where they do nothing on this platform.
runner=(env QT_QPA_PLATFORM=xcb)
row 2 "" "${qt_words}total-resistance: Unknown option 'bogus'\\.$hint" --bogus
row 2 "" "${qt_words}total-resistance: Unknown option 'bogus'\\.$hint" -bogus -style fusion
row 2 "" "${qt_words}total-resistance: takes no arguments, but was given 'extra'$hint" extra
row 2 "" "${qt_words}total-resistance: takes no arguments, but was given 'extra'$hint" -reverse extra
row 0 "Usage: [^ ]*total-resistance \\[options\\]
.*
  --?platform <.*" ".*" --help-all
[ "$failures" -eq 0 ] || fail "$failures of the command lines were not answered as they should be"
