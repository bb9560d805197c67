# SPDX-License-Identifier: MIT
"""Times the step from one question to the next natively on Wayland, in the
weston that WAYLAND_DISPLAY names and whose X window WESTON_WINDOW is, where
xdotool's keys reach the Wayland client with the keyboard: from the moment
the program is handed the Return that answers a question (wl_keyboard.key,
pressed) to the next question drawn and holding the keyboard (a drawn buffer
committed to the surface of a box titled "Total Resistance" that has the
keyboard), both by libwayland's own clock in the program's log of its
requests and events (WAYLAND_DEBUG=client). The calculator asks each
question in its one box, the loop in a new one: the loop's next question is
a box other than the one answered. The calculator and a minimal loop of Qt
input boxes (boxloop) are timed in turn, a few entries of each.

Usage: waylandboxclock.py ENTRIES CALCULATOR BOXLOOP
Each entry answers twelve questions with 1 and times the steps between them;
the calculator's entry then ends with 0 and Another?. Prints each one's
median and quartiles, and the calculator's ratio to the loop.
"""

import os
import statistics
import subprocess
import sys
import threading
import time

from waylandlines import Surfaces, later, message

STEPS_PER_ENTRY = 12
DEADLINE_SECONDS = 20
BOX_TITLE = '"Total Resistance"'
KEY_ENTER = 28


class Client:
    """Follows a program's log: its box surfaces, the keyboard, its frames."""

    def __init__(self, program):
        environment = dict(os.environ, WAYLAND_DEBUG="client")
        self.child = subprocess.Popen([program], env=environment, stderr=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL)
        self.changed = threading.Condition()
        self.surfaces = Surfaces()
        self.focus = None      # the wl_surface with the keyboard
        self.enter_at = 0
        self.returns = []      # the Return presses handed to it: when, and to which surface
        threading.Thread(target=self.follow, daemon=True).start()

    def follow(self):
        for raw in self.child.stderr:
            said = message(raw.decode(errors="replace"))
            if not said:
                continue
            with self.changed:
                self.surfaces.read(said)
                if not said.request and said.interface == "wl_keyboard":
                    if said.name == "enter":
                        self.focus = self.surfaces.surface(said.surface_argument) \
                            if said.surface_argument else None
                        self.enter_at = said.micros
                    elif said.name == "leave":
                        self.focus = None
                    elif said.name == "key":
                        fields = [field.strip() for field in said.arguments.split(",")]
                        if fields[2:] == [str(KEY_ENTER), "1"]:
                            self.returns.append((said.micros, self.focus))
                self.changed.notify_all()

    def wait(self, condition, what):
        with self.changed:
            if not self.changed.wait_for(condition, DEADLINE_SECONDS):
                self.end()
                sys.exit(f"no {what} in time")

    def box_ready_since(self, since, answered=None):
        """The time the next question was drawn, holding the keyboard, after
        `since` (any time where None); None while it is not. Where the box
        that was `answered` is not to ask again, the question is another
        box's."""
        surface = self.focus
        if surface is None or self.surfaces.title_of.get(surface) != BOX_TITLE or surface == answered:
            return None
        frame = self.surfaces.frame_at.get(surface)
        if frame is None or (since is not None and not later(frame, since)):
            return None
        return self.enter_at if later(self.enter_at, frame) else frame

    def end(self):
        self.child.kill()
        self.child.wait()


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "0", *names], check=True)


def steps(client, entries, calculator):
    """The steps of `entries` entries, in milliseconds."""
    timed = []
    for _ in range(entries):
        if calculator:
            # The main window, its first state: Series, then Begin.
            client.wait(lambda: client.focus is not None and
                        client.surfaces.title_of.get(client.focus, "").startswith('"Finding'),
                        "main window")
            keys("space", "Tab", "space")
        client.wait(lambda: client.box_ready_since(None) is not None, "first question")
        for _ in range(STEPS_PER_ENTRY):
            count = len(client.returns)
            keys("1", "Return")
            client.wait(lambda: len(client.returns) > count, "Return handed to the program")
            pressed, box = client.returns[count]
            # The calculator asks every question in its one box; the loop
            # makes a box a question, and its old box may be drawn again
            # before it goes.
            answered = None if calculator else box
            client.wait(lambda: client.box_ready_since(pressed, answered) is not None,
                        "next question")
            ready = client.box_ready_since(pressed, answered)
            timed.append(((ready - pressed) & 0xFFFFFFFF) / 1000)
        if calculator:
            keys("0", "Return")
            client.wait(lambda: client.focus is not None and
                        client.surfaces.title_of.get(client.focus, "").startswith('"Finding'),
                        "result")
            keys("space")
    return timed


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: waylandboxclock.py ENTRIES CALCULATOR BOXLOOP")
    entries = int(sys.argv[1])
    medians = []
    for program, calculator in ((sys.argv[2], True), (sys.argv[3], False)):
        client = Client(program)
        timed = steps(client, entries, calculator)
        client.end()
        quartiles = statistics.quantiles(timed, n=4)
        medians.append(statistics.median(timed))
        name = "calculator" if calculator else "box loop"
        print(f"{name:<13} {len(timed)} steps: median {medians[-1]:.2f} ms "
              f"(quartiles {quartiles[0]:.2f} to {quartiles[2]:.2f})")
        time.sleep(0.2)
    print(f"ratio of the medians, calculator to box loop: {medians[0] / medians[1]:.3f}")


if __name__ == "__main__":
    main()
