#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in a Wayland session of its own: weston, nested in a private
# X server (tests/x11/with_xvfb.sh) through its X11 backend, holding the
# keyboard of its X window, so that xdotool's keys reach the Wayland client
# that weston gives the keyboard to. The command finds WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR (a folder of its own) set, QT_QPA_PLATFORM=wayland so that
# Qt programs cannot fall back to the X server, and DISPLAY still naming the
# X server for the test's own tools; WESTON_WINDOW is weston's X window and
# WESTON_PID its process.
# Weston and the command die with this script; on a failure weston's log is
# shown and kept.
# Usage: with_weston.sh COMMAND...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${XVFB_PID:-}" ]; then
  exec "$here/../x11/with_xvfb.sh" "$0" "$@"
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
socket=wayland-1
setpriv --pdeathsig KILL weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
  --config="$here/weston.ini" --socket="$socket" --log="$runtime/weston.log" >/dev/null 2>&1 &
weston=$!
status=0
# shellcheck disable=SC2317 # run by the trap
finish() {
  kill "$weston" 2>/dev/null || true
  wait "$weston" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "--- weston's log, kept in $runtime/weston.log:" >&2
    cat "$runtime/weston.log" >&2 || true
  else
    rm -rf "$runtime"
  fi
}
trap finish EXIT
for _ in $(seq 600); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston" 2>/dev/null || { status=1; echo "weston ended" >&2; exit 1; }
  sleep 0.05
done
[ -S "$runtime/$socket" ] || { status=1; echo "weston did not start" >&2; exit 1; }
WESTON_WINDOW=
for _ in $(seq 600); do
  WESTON_WINDOW=$(xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n 1) && [ -n "$WESTON_WINDOW" ] && break
  sleep 0.05
done
[ -n "$WESTON_WINDOW" ] || { status=1; echo "weston shows no window" >&2; exit 1; }
xdotool windowfocus --sync "$WESTON_WINDOW"
export WESTON_WINDOW WESTON_PID=$weston WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
setpriv --pdeathsig KILL "$@" || status=$?
exit "$status"
