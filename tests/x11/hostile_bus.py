# SPDX-License-Identifier: MIT
"""A session bus that takes a client and then leaves it waiting, at one step
of the D-Bus greeting or another; or an X display that does the same, for
libdbus's autolaunch. Prints the address to give the client (a D-Bus address,
or a DISPLAY for "x11"), then serves until it is ended, keeping every
connection open and unanswered past the step it stops at.

Usage: hostile_bus.py KIND STEP DIR
  KIND  unix:     a socket at DIR/bus
        abstract: an abstract socket, named after DIR
        tcp:      a port on the loopback address
        nonce-tcp: a port on the loopback address, its nonce in DIR/nonce
        x11:      a display on the loopback address (STEP silent alone)
  STEP  silent:   takes the connection, reads, never writes
        backlog:  never takes it: the listening queue is kept full, so a
                  client's connect() waits (a socket that is bound but not
                  listening would refuse it at once instead)
        auth:     answers the first line, the client's AUTH, with OK, then
                  nothing more (the client then asks to pass file
                  descriptors, or says BEGIN, and waits)
        hello:    answers the whole authentication, takes BEGIN and the
                  Hello call that follows it, and never answers Hello
"""

import os
import socket
import sys
import threading

GUID = "0123456789abcdef0123456789abcdef"


def listening(kind, directory):
    """A listening socket of the kind, and the address that reaches it."""
    if kind == "unix":
        path = os.path.join(directory, "bus")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path)
        return server, f"unix:path={path}"
    if kind == "abstract":
        name = "totalres-hostile-bus" + directory.replace("/", "-")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind("\0" + name)
        return server, f"unix:abstract={name}"
    server = socket.socket()
    if kind == "x11":
        for number in range(100, 200):
            try:
                server.bind(("127.0.0.1", 6000 + number))
                return server, f"127.0.0.1:{number}"
            except OSError:
                continue
        sys.exit("no free display number")
    server.bind(("127.0.0.1", 0))
    port = server.getsockname()[1]
    if kind == "tcp":
        return server, f"tcp:host=127.0.0.1,port={port},family=ipv4"
    if kind == "nonce-tcp":
        nonce = os.path.join(directory, "nonce")
        with open(nonce, "wb") as out:
            out.write(os.urandom(16))
        return server, f"nonce-tcp:host=127.0.0.1,port={port},noncefile={nonce}"
    sys.exit(f"no kind {kind}")


def greet(client, step):
    """Answers the greeting up to the step, then reads on without a word."""
    pending = b""
    speaking = step in ("auth", "hello")
    while data := client.recv(65536):
        if not speaking:
            continue
        pending += data
        while speaking and b"\r\n" in pending:
            line, pending = pending.split(b"\r\n", 1)
            line = line.lstrip(b"\0")
            if line.startswith(b"AUTH"):
                client.sendall(f"OK {GUID}\r\n".encode())
                speaking = step == "hello"
            elif line.startswith(b"NEGOTIATE_UNIX_FD"):
                client.sendall(b"AGREE_UNIX_FD\r\n")
            elif line.startswith(b"BEGIN"):
                # What follows is the Hello call: never answered.
                speaking = False


def main():
    kind, step, directory = sys.argv[1:4]
    server, address = listening(kind, directory)
    if step == "backlog":
        if server.family != socket.AF_UNIX:
            sys.exit("a full queue is kept on unix sockets alone")
        server.listen(0)
        # The queue takes as many connections as the backlog and one more;
        # this fills it with connections of its own that are never taken.
        fillers = []
        while True:
            filler = socket.socket(server.family, socket.SOCK_STREAM)
            filler.setblocking(False)
            try:
                filler.connect(server.getsockname())
            except BlockingIOError:
                filler.close()
                break
            fillers.append(filler)
        print(address, flush=True)
        threading.Event().wait()
    server.listen(16)
    print(address, flush=True)
    while True:
        client, _ = server.accept()
        threading.Thread(target=greet, args=(client, step), daemon=True).start()


main()
