#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program heard through Orca itself: on buses of the test's own and
# under a window manager, Orca runs with its debug log, and the listener
# types the steps of a calculation, each once Orca has spoken all that the
# step before it should make it say: every piece the steps file lists for a
# step (a window's name, a question, a message, a result, a role...) must be
# heard whole in what Orca says after the step's keys, however this Orca
# puts its stops, pauses and role words about them, and nothing else the
# program's objects are named or described with may be heard (see
# listener.py). A piece after a "?" may be said or left out: Orca 48 moves
# its focus to Another? without a word where the main window is active
# again before it has dealt with the last answer's Return, and says the
# result on it all the same.
# With "stalled_bus", the session bus answers nothing for the first three
# seconds of the program's start: Orca must hear it all the same.
# Usage: orca.sh PROGRAM STEPS [stalled_bus]
set -euo pipefail
program=$1
steps=$2
stalled=${3:-}

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

home=$(mktemp -d)
at_exit "rm -rf '$home'"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
# Orca speaks through Speech Dispatcher, which has no sound device to speak
# into here: it is not started, and Orca logs what it would have said, which
# is what the test reads.
export SPEECHD_CMD=/bin/false
start_session_bus
start_accessibility_bus
start_window_manager

# Orca runs once for a user. This project's tests of it take turns, also
# across test runs side by side (the sanitizer build's beside the usual
# one's); where the user's own Orca is running, or one of another test that
# has not ended yet, this test waits a while and then stands aside.
stand_aside() {
  echo "Orca is already running for this user, and runs once a user: not tested"
  exit 77
}
exec {turn}>>"${TMPDIR:-/tmp}/total-resistance-orca-$(id -u).lock"
flock -w 30 "$turn" || stand_aside
for _ in $(seq 100); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 0.05
done
pgrep -u "$(id -u)" -x orca >/dev/null && stand_aside

# Orca writes its debug log a line at a time only to a terminal, so it writes
# it to one, whose every line `script` copies into the log at once.
speech=$home/orca.log
: >"$speech"
setpriv --pdeathsig KILL script --quiet --flush --return --command \
  "exec setpriv --pdeathsig KILL orca --user-prefs '$home/orca' --debug-file /dev/stdout" "$speech" \
  </dev/null >"$home/orca.out" 2>&1 &
orca=$!
at_exit "kill $orca 2>/dev/null"
wait_for_line "$speech" "SPEECH OUTPUT: 'Screen reader on.'" "$orca" || {
  # One that started meanwhile, elsewhere, still keeps this one from running.
  grep -q "Another screen reader process is already running" "$speech" && stand_aside
  cat "$speech"
  fail "Orca did not start"
}

# Qt's bridge to screen readers keeps a copy of each key until the screen
# reader has looked at it, and never frees one still kept when the program
# ends: that is Qt's, and only here does a screen reader look at the keys.
# The sanitizer build's checks of memory still hold; its leak check is left
# to the tests without Orca.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# shellcheck disable=SC2034 # run by listen_while_the_program_runs
[ "$stalled" != stalled_bus ] || before_the_program=stall_the_session_bus
listen_while_the_program_runs "$program" --orca "$speech" "$steps"
