# SPDX-License-Identifier: MIT
"""Runs a calculation by keyboard while listening as a screen reader does.

What a screen reader hears of a program is what the accessibility bus tells
it: a window coming to the front, the object that takes the focus (its role,
name and description), and a new name or description of that object. This
script keeps the same account (an object that already has the focus, or a
window already at the front, is not heard again), types each step's keys once
the step before it has been heard in full, and fails where what it heard
differs from what it expected, naming both. It does not start the program:
it says "listening" on its standard output once it hears, and the caller then
starts it.

With --orca LOG it listens to Orca instead: what it hears is what Orca's
debug log says Orca spoke, less the echo of the keys typed.

Usage: listener.py [--orca LOG] SCRIPT, where SCRIPT is a file of steps, each
a line of keys for xdotool (or "-" for none) followed by the lines heard
after them, each indented, in Python string syntax: "role: name |
description" from the bus, or what Orca said. A step ends at a blank line.
"""

import ast
import re
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# How long one step may take to be heard: far more than a busy machine takes.
PATIENCE_SECONDS = 30


def read_steps(path):
    steps = []
    with open(path, encoding="utf-8") as script:
        for block in script.read().split("\n\n"):
            lines = [line for line in block.splitlines() if line.strip()]
            if not lines:
                continue
            keys = [] if lines[0].strip() == "-" else lines[0].split()
            heard = [ast.literal_eval(line.strip()) for line in lines[1:]]
            steps.append((keys, heard))
    return steps



# The roles the program's windows show, each by the role itself: libatspi's
# own words for them change from one version to the next (2.56 says
# "button" for a push button, in its role names and its enum's nicks alike).
ROLE_WORDS = {
    Atspi.Role.ALERT: "alert",
    Atspi.Role.DIALOG: "dialog",
    Atspi.Role.FRAME: "frame",
    Atspi.Role.PUSH_BUTTON: "push button",
    Atspi.Role.RADIO_BUTTON: "radio button",
    Atspi.Role.TEXT: "text",
}


def role_of(accessible):
    """The role in the words the steps files use."""
    role = accessible.get_role()
    return ROLE_WORDS.get(role, role.value_nick.replace("-", " "))


def describe(role, accessible):
    name = accessible.get_name() or ""
    description = accessible.get_description() or ""
    return f"{role}: {name} | {description}"


def alert_text(window):
    """The labels of a message box, which a screen reader reads with it."""
    texts = []
    for i in range(window.get_child_count()):
        child = window.get_child_at_index(i)
        if child.get_role() == Atspi.Role.LABEL and child.get_name():
            texts.append(child.get_name())
        texts.extend(alert_text(child))
    return texts


class Listener:
    def __init__(self, steps):
        self.steps = steps
        self.step = -1
        self.heard = []
        self.expected = []
        self.focus = None
        self.front = None
        self.failure = None
        self.deadline = None

    def hear(self, line):
        self.heard.append(line)
        if len(self.heard) > len(self.expected) or self.heard[-1] != self.expected[len(self.heard) - 1]:
            self.fail("heard what was not expected")
        elif len(self.heard) == len(self.expected):
            self.next_step()

    def on_event(self, event):
        try:
            self.on_event_unguarded(event)
        except GLib.Error as error:
            # An object gone from the bus as it is asked: a box that closed.
            print(f"note: {event.type} of an object that went away: {error.message}", flush=True)

    def on_event_unguarded(self, event):
        source = event.source
        if event.type == "window:activate":
            if source == self.front:
                return
            self.front = source
            self.focus = source
            line = describe(role_of(source), source)
            if source.get_role() == Atspi.Role.ALERT:
                line += " | " + " / ".join(alert_text(source))
            self.hear(line)
        elif event.type.startswith("object:state-changed:focused"):
            if not event.detail1 or source == self.focus:
                return
            self.focus = source
            self.hear(describe(role_of(source), source))
        elif event.type == "object:property-change:accessible-name" and source == self.focus:
            self.hear("renamed " + describe(role_of(source), source))
        elif event.type == "object:property-change:accessible-description" and source == self.focus:
            self.hear("described " + describe(role_of(source), source))

    def next_step(self):
        self.step += 1
        if self.deadline is not None:
            GLib.source_remove(self.deadline)
            self.deadline = None
        if self.step == len(self.steps):
            Atspi.event_quit()
            return
        keys, heard = self.steps[self.step]
        self.expected += heard
        if keys:
            subprocess.run(["xdotool", "key", "--delay", "20", *keys], check=True)
        if not heard:
            self.next_step()
            return
        self.deadline = GLib.timeout_add_seconds(PATIENCE_SECONDS, self.time_out)

    def time_out(self):
        self.deadline = None
        self.fail(f"nothing more heard in {PATIENCE_SECONDS} s")
        return False

    def fail(self, why):
        if self.failure is None:
            self.failure = why
            Atspi.event_quit()


def enable_accessibility():
    """Says on the session bus that assistive technology is on, as a screen
    reader does when it starts: programs that start afterwards then speak to
    the accessibility bus."""
    status = Gio.DBusProxy.new_for_bus_sync(
        Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None,
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", None)
    status.call_sync("Set", GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                   GLib.Variant("b", True))),
                     Gio.DBusCallFlags.NONE, -1, None)


# What Orca says it spoke, one entry each; a spoken text may hold line feeds,
# which the log indents.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
# Orca's echo of a key typed: one character, or a key's name, and a blank.
KEY_ECHO = re.compile(r"^(. ?|[a-z]+( [a-z]+)* )$", re.S)


class SpeechLog:
    """Orca's debug log, read as it grows."""

    def __init__(self, path, listener):
        self.path = path
        self.listener = listener
        self.unread = ""
        # Only what is spoken from now on.
        with open(path, "rb") as log:
            self.offset = log.seek(0, 2)

    def poll(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            new = log.read()
        # A character cut in two by the writer is read whole next time.
        whole = len(new)
        while whole > 0 and (new[whole - 1] & 0xC0) == 0x80:
            whole -= 1
        if whole > 0 and new[whole - 1] >= 0xC0:
            whole -= 1
        self.offset += whole
        self.unread += new[:whole].decode("utf-8", errors="replace")
        end = 0
        for spoken in SPEECH.finditer(self.unread):
            end = spoken.end()
            text = re.sub(r"\r?\n\s+", "\n", spoken.group(1))
            if not KEY_ECHO.match(text):
                self.listener.hear(text)
        self.unread = self.unread[end:]
        return self.listener.failure is None


def main():
    arguments = sys.argv[1:]
    orca_log = None
    if arguments[0] == "--orca":
        orca_log = arguments[1]
        arguments = arguments[2:]
    listener = Listener(read_steps(arguments[0]))
    if orca_log:
        GLib.timeout_add(50, SpeechLog(orca_log, listener).poll)
        Atspi.init()
    else:
        enable_accessibility()
        Atspi.init()
        events = Atspi.EventListener.new(listener.on_event)
        for kind in (
            "window:activate",
            "object:state-changed:focused",
            "object:property-change:accessible-name",
            "object:property-change:accessible-description",
        ):
            events.register(kind)
    # The first step waits for the program, which the caller starts now.
    print("listening", flush=True)
    listener.next_step()
    Atspi.event_main()
    for line in listener.heard:
        print("heard:", repr(line))
    if listener.failure:
        missing = listener.expected[len(listener.heard):]
        wrong = [
            f"  heard {h!r}, expected {e!r}"
            for h, e in zip(listener.heard, listener.expected)
            if h != e
        ]
        print(f"FAIL: {listener.failure} at step {listener.step + 1}", file=sys.stderr)
        for line in wrong[:1]:
            print(line, file=sys.stderr)
        for line in missing:
            print(f"  not heard: {line!r}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
