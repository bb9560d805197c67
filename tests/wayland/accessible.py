# SPDX-License-Identifier: MIT
"""What the program shows, read off the accessibility bus as a screen reader
reads it.

On Wayland no other client may ask which window has the keyboard, nor read
what a window shows: the accessibility bus tells both. An object is
described as the listener (tests/x11/listener.py) describes it, "role: name
| description", a message box with its labels after another " | ", joined by
" / "; a line feed is written as the two characters \\n. Assistive
technology must be on before the program starts (wayland.sh turns it on).

Usage:
  accessible.py focus PATTERN...   waits until the object with the focus, in
                                   the program's active window, matches one of
                                   the shell patterns, and prints it
  accessible.py window PATTERN...  the same for the active window itself
  accessible.py text PATTERN...    the same as focus, then prints the text the
                                   object holds
  accessible.py shown PATTERN...   the same for any window the program shows,
                                   active or not
Each waits 30 s at most, then fails and says what it found last.
"""

import fnmatch
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PATIENCE_SECONDS = 30
PROGRAM = "total-resistance"


def has(accessible, state):
    return accessible.get_state_set().contains(state)


def labels(accessible):
    texts = []
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role() == Atspi.Role.LABEL and child.get_name():
            texts.append(child.get_name())
        texts.extend(labels(child))
    return texts



# The roles in the words the steps files use, as the listener has them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from listener import role_of  # noqa: E402


def describe(accessible):
    text = f"{role_of(accessible)}: {accessible.get_name() or ''} | " \
           f"{accessible.get_description() or ''}"
    if accessible.get_role() == Atspi.Role.ALERT:
        text += " | " + " / ".join(labels(accessible))
    return text.replace("\n", "\\n")


def focused_in(accessible):
    if has(accessible, Atspi.StateType.FOCUSED):
        return accessible
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None and has(child, Atspi.StateType.SHOWING):
            found = focused_in(child)
            if found is not None:
                return found
    return None


def windows():
    """The program's windows."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(i)
        if application is None or application.get_name() != PROGRAM:
            continue
        # Read afresh each time: the cache follows only the events that this
        # process listens to, and it listens to none.
        application.set_cache_mask(Atspi.Cache.NONE)
        for j in range(application.get_child_count()):
            window = application.get_child_at_index(j)
            if window is not None:
                yield window


def active_window():
    """The program's active window, or None."""
    return next((window for window in windows() if has(window, Atspi.StateType.ACTIVE)), None)


def focus():
    window = active_window()
    return window and (focused_in(window) or window)


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def shown():
    return [window for window in windows() if has(window, Atspi.StateType.SHOWING)]


def wait_for(find, patterns, then):
    deadline = time.monotonic() + PATIENCE_SECONDS
    last = "nothing"
    while time.monotonic() < deadline:
        try:
            found = find()
            for candidate in found if isinstance(found, list) else [found]:
                if candidate is None:
                    continue
                last = describe(candidate)
                if any(fnmatch.fnmatchcase(last, pattern) for pattern in patterns):
                    print(then(candidate))
                    return 0
        except GLib.Error:
            # An object gone from the bus as it is asked: a box that closed.
            pass
        time.sleep(0.05)
    print(f"FAIL: found {last!r}, not {' or '.join(map(repr, patterns))}", file=sys.stderr)
    return 1


def main():
    commands = {
        "focus": (focus, describe),
        "window": (active_window, describe),
        "text": (focus, text_of),
        "shown": (shown, describe),
    }
    if len(sys.argv) < 3 or sys.argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    Atspi.init()
    find, then = commands[sys.argv[1]]
    return wait_for(find, sys.argv[2:], then)


if __name__ == "__main__":
    sys.exit(main())
