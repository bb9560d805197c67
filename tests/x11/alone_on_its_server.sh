#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as the only client of an X server that ends when its last
# client leaves (Xvfb -terminate), as in a session started with xinit or a
# kiosk: starting must never leave the server without a client, or the
# server resets under Qt's connection. Nothing here connects until the
# program's own connection is up, which its X event thread shows.
# Usage: alone_on_its_server.sh PROGRAM
set -euo pipefail
program=$1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
[ -n "${XVFB_PID:-}" ] || fail "run under with_xvfb.sh with XVFB_TERMINATE=1"

start_program "$program"
connected=
for _ in $(seq "$patience"); do
  kill -0 "$program_pid" 2>/dev/null || break
  if grep -qx QXcbEventQueue /proc/"$program_pid"/task/*/comm 2>/dev/null; then
    connected=1
    break
  fi
  sleep 0.05
done
kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server ended while the program started"
[ -n "$connected" ] || fail "the program did not connect to the X server"

main=$(find_window '^Finding Total Resistance in a Circuit$') || fail "no main window"
kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server ended"
end_from_start "$main"
expect_clean_end "$program_pid"
