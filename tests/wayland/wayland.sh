# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the tests of the real program on Wayland share, beside session.sh,
# which they source first (its fail, patience and at_exit serve here too). In the session that with_weston.sh makes,
# xdotool's keys go to weston's X window and on to the Wayland window that has
# the keyboard; no client may see another's windows there, so what the
# program shows is read off the accessibility bus, as a screen reader reads
# it (accessible.py). Sourced, not run.

wayland_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../x11/session.sh
[ -n "${patience:-}" ] || source "$wayland_dir/../x11/session.sh"

# A desktop session's buses, with assistive technology on before the program
# starts, so that Qt speaks to the accessibility bus from its first window.
start_accessible_session() {
  start_session_bus
  start_accessibility_bus
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "assistive technology could not be turned on"
}

# Each waits until the program's active window, or the object with the focus
# in it, matches one of the shell patterns (accessible.py says how objects
# are described), and fails where it never does.
focus_on() { # PATTERN...
  /usr/bin/python3 "$wayland_dir/accessible.py" focus "$@" >/dev/null ||
    fail "the focus never came to $*"
}
window_up() { # PATTERN...
  /usr/bin/python3 "$wayland_dir/accessible.py" window "$@" >/dev/null ||
    fail "no window came up that shows $*"
}
# The text the object with the focus holds, once the focus is on it.
focused_text() { # PATTERN...
  /usr/bin/python3 "$wayland_dir/accessible.py" text "$@" || fail "the focus never came to $*"
}

# The main window, in its first state or again: Series has the focus, and
# carries the text the window shows.
main_window_ready() { focus_on 'radio button: Series | *'; }
# The input box, with the keyboard, asking for resistor N.
question() { # N
  focus_on "text: What is the value of resistor  $1?\\n(Zero to end input) | "
}
# The main window, once an entry is over, with the result on Another?.
result_is() { # LINE
  focus_on "push button: Another? | $1"
}

# Keys as a person types them, to the window that has the keyboard.
keys() { xdotool key --delay 20 "$@"; }

# End and Good-Bye once a result is shown: Shift+Tab twice goes back from
# Another? past the result line to End.
end_after_result() {
  keys shift+Tab shift+Tab
  focus_on 'push button: End | '
  keys Return
  focus_on 'push button: Good-Bye | *'
  keys space
}

# Puts TEXT on the clipboard, served by a wl-copy of the test's own that stays
# in the foreground (its pid in holder_pid) and dies with the test; returns
# once the clipboard serves it. Both wl-copy and wl-paste take the keyboard
# for a moment, which the compositor then gives back: wait for the focus
# before typing again.
wayland_clipboard_holds() { # FILE
  setpriv --pdeathsig KILL wl-copy --foreground <"$1" >/dev/null 2>&1 &
  holder_pid=$!
  at_exit "kill -CONT $holder_pid 2>/dev/null; kill $holder_pid 2>/dev/null"
  for _ in $(seq "$patience"); do
    timeout 5 wl-paste --no-newline 2>/dev/null | cmp -s - "$1" && return 0
    sleep 0.05
  done
  fail "wl-copy did not take the clipboard"
}
