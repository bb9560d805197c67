# SPDX-License-Identifier: MIT
"""A Wayland connection that holds a new window back: listens for one client
on a socket of its own beside the compositor's and passes the traffic, file
descriptors and all, both ways, until the client names a window TITLE.
From then on it holds what the client asks of the compositor, while the
compositor's events still reach the client, until SIGUSR2, when it passes
what it held and goes on as before. So the compositor neither draws that
window nor gives it the keyboard, and keys typed meanwhile go on reaching
the window that has it. Says "listening" once it listens, "holding" once it
holds, and "key" for each message it passes to the client that has the shape
of a key (opcode 3, 24 bytes: wl_keyboard.key).

Usage: holding_proxy.py OWN-SOCKET COMPOSITOR-SOCKET TITLE
"""

import array
import os
import select
import signal
import socket
import struct
import sys

FDS_ROOM = socket.CMSG_SPACE(28 * array.array("i").itemsize)


def receive(connection):
    data, ancillary, _, _ = connection.recvmsg(65536, FDS_ROOM)
    fds = array.array("i")
    for level, kind, payload in ancillary:
        if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
            fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
    return data, list(fds)


def send(connection, data, fds):
    ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
    connection.sendmsg([data], ancillary)
    for fd in fds:
        os.close(fd)


class Events:
    """Counts the messages to the client that have the shape of a key."""

    def __init__(self):
        self.pending = b""

    def read(self, data):
        self.pending += data
        while len(self.pending) >= 8:
            _, word = struct.unpack("=II", self.pending[:8])
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8 or len(self.pending) < size:
                return
            if opcode == 3 and size == 24:
                print("key", flush=True)
            self.pending = self.pending[size:]


def main():
    own, compositor, title = sys.argv[1], sys.argv[2], sys.argv[3].encode()
    # The title as a request carries it: its length with the NUL, the text.
    named = struct.pack("=I", len(title) + 1) + title + b"\0"
    holding = [False]
    signal.signal(signal.SIGUSR2, lambda *_: holding.__setitem__(0, False))
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(own)
    listener.listen(1)
    print("listening", flush=True)
    client, _ = listener.accept()
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.connect(compositor)
    held = []
    events = Events()
    while True:
        if not holding[0] and held:
            for data, fds in held:
                send(server, data, fds)
            held.clear()
        ready, _, _ = select.select([client, server], [], [], 0.05)
        for end in ready:
            data, fds = receive(end)
            if not data and not fds:
                return
            if end is client:
                if holding[0]:
                    held.append((data, fds))
                    continue
                send(server, data, fds)
                if named in data and title:
                    title = b""
                    holding[0] = True
                    print("holding", flush=True)
            else:
                events.read(data)
                send(client, data, fds)


if __name__ == "__main__":
    main()
