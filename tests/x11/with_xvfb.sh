#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private Xvfb server, which it starts and stops itself.
# The server keeps running when its last client leaves (-noreset), since a
# test's own tools come and go; XVFB_TERMINATE=1 makes it end then instead,
# for a test of how the program starts. The server and the command die with
# this script, also when it is killed at a time limit. On a failure the
# server's log is shown and kept.
set -euo pipefail
tmp=$(mktemp -d)
reset=-noreset
[ "${XVFB_TERMINATE:-}" != 1 ] || reset=-terminate
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
  "$reset" 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
status=0
# shellcheck disable=SC2317 # run by the trap
finish() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "--- the X server's log, kept in $tmp/xvfb.log:" >&2
    cat "$tmp/xvfb.log" >&2
  else
    rm -rf "$tmp"
  fi
}
trap finish EXIT
for _ in $(seq 600); do
  [ -s "$tmp/display" ] && break
  kill -0 $xvfb 2>/dev/null || { status=1; exit 1; }
  sleep 0.05
done
[ -s "$tmp/display" ] || { status=1; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$tmp/display")"
export DISPLAY
export XVFB_PID=$xvfb
# Nothing of a Wayland session the tests run in reaches the program: Qt tries
# Wayland first where WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland says there
# is one, and would show the windows on the desktop's compositor.
unset WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE QT_QPA_PLATFORM
setpriv --pdeathsig KILL "$@" || status=$?
exit "$status"
