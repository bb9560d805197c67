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
debug log says Orca spoke, less the echo of the keys typed, and a step is
heard in full once every piece of what it should make Orca say is (see
OrcaListener).

Usage: listener.py [--orca LOG] SCRIPT, where SCRIPT is a file of steps, each
a line of keys for xdotool (or "-" for none) followed by the lines heard
after them, each indented, in Python string syntax: "role: name |
description" from the bus, or a piece of what Orca says. A step ends at a
blank line.
"""

import ast
import os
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
            heard = [MayBeHeard(ast.literal_eval(line.strip()[1:])) if line.strip().startswith("?")
                     else ast.literal_eval(line.strip()) for line in lines[1:]]
            steps.append((keys, heard))
    return steps


class MayBeHeard(str):
    """A piece of a step, written after a "?", that the screen reader may say
    or leave out: not waited for, but no unexpected text where it is said."""


def required(pieces):
    return [piece for piece in pieces if not isinstance(piece, MayBeHeard)]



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


# What Orca says it spoke, one entry each, with where in the log it starts;
# a spoken text may hold line feeds, which the log indents. The voice it is
# spoken in follows, after a blank or not, as each Orca writes it.
SPEECH = re.compile(rb"SPEECH OUTPUT: '(.*?)' ?\{", re.S)
# Orca 43's echo of a key typed: one character, or a key's name, and a blank.
KEY_ECHO = re.compile(r"^(. ?|[a-z]+( [a-z]+)* )$", re.S)


def words(text):
    """What is said, less its punctuation and its breaks: each Orca puts
    its own full stops, pauses and line feeds between and after the texts it
    speaks, and splits them into utterances its own way."""
    return tuple(re.findall(r"\w+(?:['\u2019-]\w+)*", text))


def is_key_echo(text, keys):
    """Whether Orca only echoed a key typed: one character, a typed key's
    name, or what Orca 43 marks as an echo."""
    return (KEY_ECHO.match(text) is not None or len(text.strip()) == 1
            or text.strip().lower() in (key.lower() for key in keys))


def places(piece, heard):
    """Where the words of a piece stand in a row in the words heard, each
    place as the range of the words it takes. A piece said as negated ("not"
    right before it, where the piece is not itself a negation) is not heard."""
    found = []
    for start in range(len(heard) - len(piece) + 1):
        if heard[start:start + len(piece)] != piece:
            continue
        if start > 0 and heard[start - 1].lower() == "not" and piece[0].lower() != "not":
            continue
        found.append(range(start, start + len(piece)))
    return found


def placed(pieces, heard):
    """The pieces heard, each in a place of its own, in any order: those
    left out (the fewest over every way of placing them) and the words the
    others take."""
    pieces = sorted(pieces, key=lambda piece: -len(words(piece)))
    best = (list(pieces), frozenset())

    def place(index, taken, missing):
        nonlocal best
        if len(missing) >= len(best[0]) and index < len(pieces):
            return
        if index == len(pieces):
            if len(missing) < len(best[0]) or not best[1]:
                best = (list(missing), taken)
            return
        for where in places(words(pieces[index]), heard):
            if taken.isdisjoint(where):
                place(index + 1, taken | set(where), missing)
                if not best[0]:
                    return
        place(index + 1, taken, missing + [pieces[index]])

    place(0, frozenset(), [])
    return best


def program_texts():
    """The names and descriptions the program's objects give now, as words:
    what of Orca's speech is the program's content rather than Orca's own
    words for roles, states and keys."""
    texts = set()
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() == os.getpid():
                continue
            app.clear_cache()
            if app.get_name() == "orca":
                continue
        except GLib.Error:
            continue
        stack = [app]
        while stack:
            accessible = stack.pop()
            try:
                texts.update({words(accessible.get_name() or ""),
                              words(accessible.get_description() or "")})
                stack.extend(accessible.get_child_at_index(j)
                             for j in range(accessible.get_child_count()))
            except GLib.Error:
                # An object gone from the bus as it is asked: a box that closed.
                continue
    texts.discard(())
    return texts


def unexpected(heard, taken, texts):
    """The program's texts said in words no expected piece takes, each but
    where it is part of a longer one said there."""
    found = []
    for text in texts:
        for start in range(len(heard) - len(text) + 1):
            where = range(start, start + len(text))
            if heard[start:start + len(text)] == text and taken.isdisjoint(where):
                found.append(where)
    longest = [where for where in found
               if not any(set(where) < set(other) for other in found)]
    return sorted({" ".join(heard[where.start:where.stop]) for where in longest})


class OrcaListener:
    """Types each step's keys once Orca has said all that the step before it
    should make it say. What a step should make Orca say is a list of pieces:
    each a text the program shows or gives its objects (a window's name, a
    question, a message, a result...) or a word Orca says of an object's role
    or state. Each piece must be heard whole, its words in a row, in what
    Orca says after the step's keys are typed and before the next step's, in
    any order and with Orca's own words between them: each Orca says roles,
    states, key names and pauses in words and places of its own, and more or
    less of them (Orca 51 names a button's key, 48 and later say "button"
    where 43 says "push button"). Nothing else the program's objects are
    named or described with may be heard in a step: Orca's own words are
    what is not the program's."""

    def __init__(self, steps, log):
        self.steps = steps
        self.log = log
        self.step = -1
        # What Orca said from the start: (step, text, echo).
        self.heard = []
        # For each step begun: the words heard, and the program's texts
        # while they were said.
        self.words = []
        self.texts = []
        # Where in the log the current step's speech starts.
        self.since = 0
        self.failure = None
        self.failed_step = None
        self.deadline = None

    def done(self):
        return self.failure is not None or self.step == len(self.steps)

    def hear(self, text, offset):
        # What Orca logged before this step's keys were typed was said of the
        # step before it.
        step = self.step if offset >= self.since or self.step == 0 else self.step - 1
        echo = is_key_echo(text, self.steps[step][0])
        self.heard.append((step + 1, text, echo))
        if echo:
            return
        self.words[step] += words(text)
        self.texts[step] |= program_texts()
        if step < self.step:
            self.check(step)

    def heard_in_full(self):
        missing, _ = placed(required(self.steps[self.step][1]), self.words[self.step])
        return not missing

    def check(self, step):
        """Fails where the step made Orca say more of the program's texts than
        the step expects. A step that expects nothing is not waited on, and
        what Orca says after it is not its."""
        if not self.steps[step][1]:
            return
        _, taken = placed(self.steps[step][1], self.words[step])
        extra = unexpected(self.words[step], taken, self.texts[step])
        if extra:
            self.fail(step, f"heard what was not expected: {extra!r}")

    def fail(self, step, why):
        if self.failure is None:
            self.failure = why
            self.failed_step = step

    def next_step(self):
        if self.deadline is not None:
            GLib.source_remove(self.deadline)
            self.deadline = None
        if self.step >= 0:
            self.check(self.step)
        if self.failure is not None:
            return
        self.step += 1
        if self.step == len(self.steps):
            return
        keys, pieces = self.steps[self.step]
        self.words.append(())
        self.texts.append(set())
        self.since = self.log.size()
        if keys:
            subprocess.run(["xdotool", "key", "--delay", "20", *keys], check=True)
        if not pieces:
            # Whatever is left of the step before it is heard now.
            self.log.read()
            self.next_step()
            return
        self.deadline = GLib.timeout_add_seconds(PATIENCE_SECONDS, self.time_out)

    def time_out(self):
        self.deadline = None
        self.fail(self.step, f"not all heard in {PATIENCE_SECONDS} s")
        Atspi.event_quit()
        return False

    def report(self):
        for step, text, echo in self.heard:
            print(f"heard at step {step}{' (a key)' if echo else ''}:", repr(text))
        if self.failure is None:
            return 0
        sys.stdout.flush()
        step = self.failed_step
        keys, pieces = self.steps[step]
        print(f"FAIL: {self.failure} at step {step + 1} (keys: {' '.join(keys) or 'none'})",
              file=sys.stderr)
        for piece in placed(required(pieces), self.words[step])[0]:
            print(f"  not heard: {piece!r}", file=sys.stderr)
        said = [text for heard_at, text, echo in self.heard if heard_at == step + 1 and not echo]
        print(f"  said at this step: {said!r}", file=sys.stderr)
        return 1


class SpeechLog:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.listener = None
        self.unread = b""
        # Only what is spoken from now on.
        with open(path, "rb") as log:
            self.offset = log.seek(0, 2)

    def size(self):
        """How far the log is written: what is logged from here on is said
        after now."""
        with open(self.path, "rb") as log:
            return log.seek(0, 2)

    def read(self):
        """Hears what Orca has said since the last look."""
        with open(self.path, "rb") as log:
            log.seek(self.offset + len(self.unread))
            self.unread += log.read()
        end = 0
        for spoken in SPEECH.finditer(self.unread):
            end = spoken.end()
            text = spoken.group(1).decode("utf-8", errors="replace")
            self.listener.hear(re.sub(r"\r?\n\s+", "\n", text), self.offset + spoken.start())
        self.offset += end
        self.unread = self.unread[end:]

    def poll(self):
        self.read()
        while not self.listener.done() and self.listener.heard_in_full():
            # All of it that is logged so far is heard with the step.
            self.read()
            self.listener.next_step()
        if self.listener.done():
            Atspi.event_quit()
            return False
        return True


def listen_to_orca(log_path, steps_path):
    log = SpeechLog(log_path)
    listener = OrcaListener(read_steps(steps_path), log)
    log.listener = listener
    GLib.timeout_add(50, log.poll)
    Atspi.init()
    # The first step waits for the program, which the caller starts now.
    print("listening", flush=True)
    listener.next_step()
    Atspi.event_main()
    return listener.report()


def main():
    arguments = sys.argv[1:]
    if arguments[0] == "--orca":
        return listen_to_orca(arguments[1], arguments[2])
    listener = Listener(read_steps(arguments[0]))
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
