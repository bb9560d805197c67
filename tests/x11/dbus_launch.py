#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""dbus-launch as libdbus runs it to start a session bus where it finds none,
for a machine without the real one (package dbus-x11): where
/usr/bin/dbus-launch is not there, libdbus runs the dbus-launch it finds on
PATH, as "dbus-launch --autolaunch MACHINEID --binary-syntax --close-stderr",
reads its standard output to the end and waits for it to leave.

Does what the real one does there, as libdbus sees it: opens the display
that DISPLAY names and waits for the X server's answer, for ever where it
never comes. Once it has one, it gives the address of the bus it started
before for this machine and display, or else starts one, a dbus-daemon
--session that ends when the X server does; keeps the bus's address in
$HOME/.dbus/session-bus/MACHINEID-DISPLAYNUMBER, in the real one's words;
and prints the address, NUL-ended, then the bus's pid as a binary pid_t and
a window id as a binary long (0: it makes no window of its own).
"""

import os
import re
import signal
import socket
import struct
import subprocess
import sys


def open_display(display):
    """A connection to the X server of DISPLAY, once it has answered."""
    match = re.fullmatch(r"(.*):(\d+)(\.\d+)?", display)
    if not match:
        sys.exit(f"no display in {display!r}")
    host, number = match.group(1), int(match.group(2))
    if host in ("", "unix"):
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            server.connect(f"/tmp/.X11-unix/X{number}")
        except OSError:
            server.connect(f"\0/tmp/.X11-unix/X{number}")
    else:
        server = socket.create_connection((host, 6000 + number))
    # The connection setup, least significant byte first, protocol 11.0, no
    # authorization; the answer's first byte says whether the server took it.
    server.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
    answer = b""
    while len(answer) < 8:
        data = server.recv(8 - len(answer))
        if not data:
            sys.exit(f"the X server of {display} closed the connection")
        answer += data
    if answer[0] != 1:
        sys.exit(f"the X server of {display} refused the connection")
    return server, number


def bus_kept_before(session_file):
    """The address and pid of the bus in the file, where that bus runs."""
    try:
        with open(session_file, encoding="utf-8") as kept:
            text = kept.read()
    except OSError:
        return None
    address = re.search(r"^DBUS_SESSION_BUS_ADDRESS='(.*)'$", text, re.M)
    pid = re.search(r"^DBUS_SESSION_BUS_PID=(\d+)$", text, re.M)
    if not address or not pid:
        return None
    try:
        os.kill(int(pid.group(1)), 0)
    except OSError:
        return None
    return address.group(1), int(pid.group(1))


def start_bus(server):
    """A new session bus, which ends when the X server does: its address
    and pid."""
    told, tell = os.pipe()
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={tell}"],
        pass_fds=(tell,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(tell)
    with os.fdopen(told) as address:
        line = address.readline().strip()
    if not line:
        sys.exit("the session bus did not start")
    # A watcher of its own keeps the connection to the X server and ends
    # the bus when the server closes it, as the real one's does. It lets go
    # of standard output, which libdbus reads to the end.
    if os.fork() == 0:
        null = os.open(os.devnull, os.O_RDWR)
        for standard in (0, 1, 2):
            os.dup2(null, standard)
        os.setsid()
        try:
            while server.recv(65536):
                pass
        finally:
            os.kill(daemon.pid, signal.SIGTERM)
            os._exit(0)
    return line, daemon.pid


def main():
    arguments = sys.argv[1:]
    if "--binary-syntax" not in arguments or "--autolaunch" not in arguments[:-1]:
        sys.exit("only the autolaunch of libdbus is served here")
    machine = arguments[arguments.index("--autolaunch") + 1]
    display = os.environ.get("DISPLAY", "")
    server, number = open_display(display)
    folder = os.path.join(os.environ["HOME"], ".dbus", "session-bus")
    session_file = os.path.join(folder, f"{machine}-{number}")
    bus = bus_kept_before(session_file)
    if bus is None:
        bus = start_bus(server)
        os.makedirs(folder, exist_ok=True)
        with open(session_file, "w", encoding="utf-8") as kept:
            kept.write(
                f"# This file allows processes on the machine with id {machine} using \n"
                f"# display {display} to find the D-Bus session bus with the below address.\n"
                "# If the DBUS_SESSION_BUS_ADDRESS environment variable is set, it will\n"
                "# be used rather than this file.\n"
                '# See "man dbus-launch" for more details.\n'
                f"DBUS_SESSION_BUS_ADDRESS='{bus[0]}'\n"
                f"DBUS_SESSION_BUS_PID={bus[1]}\n"
                "DBUS_SESSION_BUS_WINDOWID=0\n")
    address, pid = bus
    # Each field as the real one writes it, one after the other: no padding.
    sys.stdout.buffer.write(address.encode() + b"\0" + struct.pack("@i", pid)
                            + struct.pack("@l", 0))
    sys.stdout.flush()


main()
