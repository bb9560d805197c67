#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No session bus keeps the windows from coming, however it leaves a client
# waiting: at any address libdbus tries, in any of the ways of reaching one
# that it knows, and at any step of the greeting, and also where libdbus
# starts one itself on a display that never answers. The main window comes
# within three seconds, the program says once that it goes on without the
# bus, it leaves nothing of its attempt running, and it works, the menu bar
# in the window included. A bus that answers is used as before, without a
# word: the program's own connection is on it. Where there is no bus, the
# program goes on without one, without a word, and a bus libdbus fails to
# start is not tried for again.
# Usage: silent_session_bus.sh PROGRAM CASE, CASE one of those below.
set -euo pipefail
program=$1
case_name=$2
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

line="total-resistance: the session bus does not answer; going on without it"
# The program gives the bus two seconds; a busy machine adds some to the
# start, while a bus that is waited for takes Qt 25 s, or for ever.
window_limit_ms=6000

work=$(mktemp -d)
at_exit "rm -rf '$work'"
# None of the session's own buses: each case says where the bus is.
unset DBUS_SESSION_BUS_ADDRESS DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Starts hostile_bus.py KIND STEP, its files in DIR (the case's folder
# unless named); what it prints to reach it is then in `hostile`.
hostile_bus() { # KIND STEP [DIR]
  setpriv --pdeathsig KILL /usr/bin/python3 "$session_dir/hostile_bus.py" "$1" "$2" "${3:-$work}" \
    >"$work/hostile" 2>&1 &
  at_exit "kill $! 2>/dev/null"
  wait_for_line "$work/hostile" '^[a-z0-9.-]*:' "$!" || { cat "$work/hostile"; fail "no $1 bus"; }
  hostile=$(head -n 1 "$work/hostile")
}

# libdbus starts a bus where it finds none through /usr/bin/dbus-launch,
# or where that is not there (no dbus-x11), through the dbus-launch on PATH:
# the program is given the test's own there, which does as the real one does.
dbus_launch_on_path() {
  mkdir "$work/bin"
  ln -s "$session_dir/dbus_launch.py" "$work/bin/dbus-launch"
  launch+=("PATH=$work/bin:$PATH")
  if [ -x /usr/bin/dbus-launch ]; then
    echo "libdbus starts the bus through /usr/bin/dbus-launch"
  else
    echo "libdbus starts the bus through the test's dbus-launch on PATH"
  fi
}
# dbus-launch looks for a bus on the display DISPLAY names first: here one
# that never answers, while the program's windows go to the live display
# given by -display.
autolaunch_on_a_silent_display() {
  dbus_launch_on_path
  hostile_bus x11 silent
  launch+=(DISPLAY="$hostile")
  arguments+=(-display "$DISPLAY")
}

launch=(env)
arguments=()
expect_line=1
# Whether the program is to be on a bus that answers.
expect_bus=1
case $case_name in
healthy)
  start_session_bus
  expect_line=0
  ;;
healthy_autolaunch)
  # No bus yet: libdbus starts one through dbus-launch on the live display,
  # which keeps its address in $HOME/.dbus (the real one on the display too).
  dbus_launch_on_path
  export HOME=$work
  expect_line=0
  ;;
healthy_runtime_dir)
  # With no address given and no dbus-launch to run, libdbus still finds
  # the bus at $XDG_RUNTIME_DIR/bus.
  start_session_bus_at "unix:path=$XDG_RUNTIME_DIR/bus"
  unset DBUS_SESSION_BUS_ADDRESS
  launch+=("PATH=$work/bin")
  mkdir "$work/bin"
  expect_line=0
  ;;
no_bus)
  # Nothing to find: no address, no socket, no dbus-launch.
  launch+=("PATH=$work/bin")
  mkdir "$work/bin"
  expect_line=0
  expect_bus=0
  ;;
failed_autolaunch)
  # A dbus-launch that cannot start a bus: libdbus's autolaunch fails, and
  # is not tried again.
  mkdir "$work/bin"
  printf '#!/bin/sh\necho started >>"%s"\nexit 1\n' "$work/launches" >"$work/bin/dbus-launch"
  chmod +x "$work/bin/dbus-launch"
  launch+=("PATH=$work/bin:$PATH")
  expect_line=0
  expect_bus=0
  ;;
stopped_daemon)
  start_session_bus
  kill -STOP "$session_bus_pid"
  ;;
silent_unix_socket)
  hostile_bus unix silent
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
full_backlog)
  hostile_bus unix backlog
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
second_address)
  hostile_bus unix silent
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/none;$hostile"
  ;;
past_addresses_that_fail)
  # An address for servers alone and a socket that is not there: libdbus
  # goes past both at once, to one that never takes the connection.
  hostile_bus unix backlog
  export DBUS_SESSION_BUS_ADDRESS="unix:tmpdir=$work;unix:path=$work/none;$hostile"
  ;;
abstract_socket)
  hostile_bus abstract silent
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
tcp)
  hostile_bus tcp silent
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
nonce_tcp)
  hostile_bus nonce-tcp silent
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
unixexec)
  # A bus reached through a program's standard input and output.
  export DBUS_SESSION_BUS_ADDRESS="unixexec:path=/bin/sleep,argv1=600"
  ;;
answers_auth_only)
  hostile_bus unix auth
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
no_answer_to_hello)
  hostile_bus unix hello
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
no_answer_to_hello_over_tcp)
  hostile_bus tcp hello
  export DBUS_SESSION_BUS_ADDRESS=$hostile
  ;;
runtime_dir)
  # With no address given, libdbus takes $XDG_RUNTIME_DIR/bus where there
  # is one.
  hostile_bus unix hello "$XDG_RUNTIME_DIR"
  ;;
autolaunch_on_a_silent_display) autolaunch_on_a_silent_display ;;
autolaunch_address_on_a_silent_display)
  export DBUS_SESSION_BUS_ADDRESS="autolaunch:"
  autolaunch_on_a_silent_display
  ;;
*) fail "no case $case_name" ;;
esac

# Everything the program starts carries this in its environment, so that
# what is left of it can be found.
mark=TOTALRES_TEST_MARK=$$-$case_name
launch+=("$mark")
err=$work/err
started=$(date +%s%N)
start_program "${launch[@]}" "$program" "${arguments[@]}" 2>"$err"
main=$(find_window '^Finding Total Resistance in a Circuit$') || { cat "$err"; fail "no main window"; }
elapsed=$((($(date +%s%N) - started) / 1000000))
echo "the main window came after $elapsed ms"
cat "$err"
[ "$elapsed" -lt "$window_limit_ms" ] || fail "the window waited for the bus"
said=$(grep -cxF "$line" "$err" || true)
[ "$said" -eq "$expect_line" ] ||
  fail "the program said it went on without the bus $said times, not $expect_line"

# The pids of the processes other than the program that carry the mark.
left_running() {
  local environ pid
  while read -r environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$program_pid" ] || echo "$pid"
  done < <(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null)
}
# A bus libdbus started is meant to stay; anything else the program started
# is to be gone.
if [ "$case_name" != healthy_autolaunch ]; then
  for _ in $(seq "$patience"); do
    [ -z "$(left_running)" ] && break
    sleep 0.05
  done
  for pid in $(left_running); do
    echo "left running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  [ -z "$(left_running)" ] || fail "the program left its attempt at the bus running"
fi

# Whether the bus has a connection of the program's own.
program_on_bus() {
  local names name pid
  names=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames) || return 1
  for name in $(grep -o '":[0-9.]*"' <<<"$names" | tr -d '"'); do
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      awk '/uint32/ {print $2}') || continue
    [ "$pid" = "$program_pid" ] && return 0
  done
  return 1
}
# The address dbus-launch kept of the bus it started; none before it has.
autolaunched_address() {
  sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)'$/\1/p" "$HOME"/.dbus/session-bus/* 2>/dev/null ||
    true
}
if [ "$expect_line" -eq 0 ] && [ "$expect_bus" -eq 1 ]; then
  on_bus=
  for _ in $(seq "$patience"); do
    case $case_name in
    healthy_autolaunch) DBUS_SESSION_BUS_ADDRESS=$(autolaunched_address) ;;
    healthy_runtime_dir) DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus ;;
    esac
    export DBUS_SESSION_BUS_ADDRESS
    [ -n "$DBUS_SESSION_BUS_ADDRESS" ] && program_on_bus && { on_bus=1; break; }
    sleep 0.05
  done
  [ -n "$on_bus" ] || fail "the program did not connect to the bus that answers"
  echo "the program is on the bus"
fi

# An autolaunch that failed once would fail again: it is not tried twice.
# Where dbus-x11 is installed, libdbus runs its dbus-launch, not the test's.
if [ "$case_name" = failed_autolaunch ]; then
  if [ -x /usr/bin/dbus-launch ]; then
    echo "libdbus runs /usr/bin/dbus-launch: the test's is not counted"
  else
    launches=$(wc -l <"$work/launches")
    [ "$launches" -eq 1 ] || fail "dbus-launch was started $launches times, not once"
  fi
fi

keys_to "$main" alt+a
about=$(find_window '^Total Resistance$') || fail "the About box did not come from the menu bar"
keys_to "$about" Return
wait_until_gone "$about"
end_from_start "$main"
expect_clean_end "$program_pid"
