# SPDX-License-Identifier: MIT
"""Starts programs natively on the Wayland display in WAYLAND_DISPLAY, in
turn, and times each from the moment it is started to its main window's
first frame: the first commit of a drawn buffer to the surface whose
toplevel bears the program's title, as libwayland tells in its own log of
the program's requests (WAYLAND_DEBUG=client), by its own clock. Then reads
its CPU time by then and its resident memory once the window is up.

Usage: waylandclock.py RUNS TITLE PROGRAM [TITLE PROGRAM]...
Prints each program's median and spread, and each program's ratio to the
last.
"""

import os
import select
import signal
import statistics
import subprocess
import sys
import time

from waylandlines import Surfaces, message

# How long a program may take to show its window before the run is given up.
WINDOW_DEADLINE_SECONDS = 20


def wall_micros():
    return (time.clock_gettime_ns(time.CLOCK_REALTIME) // 1000) & 0xFFFFFFFF


class FirstFrame:
    """Follows the requests to the first frame of the toplevel named title."""

    def __init__(self, title):
        self.title = f'"{title}"'
        self.surfaces = Surfaces()

    def read(self, line):
        """The request's time in microseconds where it is the first frame."""
        said = message(line)
        drawn = self.surfaces.read(said) if said else None
        if drawn is not None and self.surfaces.title_of.get(drawn) == self.title:
            return said.micros
        return None


def cpu_millis(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except OSError:
            pass
    return total / 1e6


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def measure(title, program):
    environment = dict(os.environ, WAYLAND_DEBUG="client")
    started = wall_micros()
    child = subprocess.Popen([program], env=environment, stderr=subprocess.PIPE,
                             stdout=subprocess.DEVNULL)
    frame = FirstFrame(title)
    pending = b""
    shown = None
    deadline = time.monotonic() + WINDOW_DEADLINE_SECONDS
    settled = None
    cpu = -1
    while True:
        now = time.monotonic()
        if settled is not None and now >= settled:
            break
        if now > deadline:
            child.kill()
            sys.exit(f"{program}: no window in time")
        ready, _, _ = select.select([child.stderr], [], [], 0.05)
        if not ready:
            continue
        chunk = os.read(child.stderr.fileno(), 65536)
        if not chunk:
            sys.exit(f"{program}: ended before its window was drawn")
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            if shown is None:
                micros = frame.read(line.decode(errors="replace"))
                if micros is not None:
                    shown = ((micros - started) & 0xFFFFFFFF) / 1000
                    cpu = cpu_millis(child.pid)
                    # Up: drawn, and given a moment to settle.
                    settled = time.monotonic() + 0.3
    sample = (shown, cpu, status_kb(child.pid, "VmRSS"), status_kb(child.pid, "VmHWM"))
    child.send_signal(signal.SIGTERM)
    try:
        child.wait(5)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    return sample


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        sys.exit("usage: waylandclock.py RUNS TITLE PROGRAM [TITLE PROGRAM]...")
    runs = int(sys.argv[1])
    subjects = [(sys.argv[i], sys.argv[i + 1]) for i in range(2, len(sys.argv), 2)]
    samples = {program: [] for _, program in subjects}
    # One unmeasured start each fills the disk cache for all.
    for title, program in subjects:
        measure(title, program)
    for _ in range(runs):
        for title, program in subjects:
            samples[program].append(measure(title, program))
    medians = {}
    print(f"{runs} runs each, interleaved, natively on Wayland")
    for _, program in subjects:
        columns = list(zip(*samples[program]))
        medians[program] = [statistics.median(column) for column in columns]
        ms, cpu, rss, hwm = medians[program]
        print(f"{program}\n  time to first frame {ms:.1f} ms ({min(columns[0]):.1f} to "
              f"{max(columns[0]):.1f}), CPU {cpu:.1f} ms, VmRSS {rss:.0f} kB, VmHWM {hwm:.0f} kB")
    reference = medians[subjects[-1][1]]
    for _, program in subjects[:-1]:
        ratios = [mine / theirs for mine, theirs in zip(medians[program], reference)]
        print("ratio to the reference: time %.3f  CPU %.3f  VmRSS %.3f  VmHWM %.3f" % tuple(ratios))


if __name__ == "__main__":
    main()
