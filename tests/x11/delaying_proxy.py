# SPDX-License-Identifier: MIT
"""A display far away: listens on the loopback address for X clients and
passes their traffic to and from the local X server's socket, each way after
a delay, as a long network does. Prints the display name to use, then serves
until it is ended.

Usage: delaying_proxy.py X-SOCKET MILLISECONDS
"""

import asyncio
import socket
import sys
import time


def free_display():
    """A display number whose TCP port on the loopback address is free."""
    for number in range(50, 100):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", 6000 + number))
                return number
            except OSError:
                continue
    sys.exit("no free display number")


async def carry(reader, writer, delay):
    """Passes what comes on, each piece once its delay from arrival is over."""
    pieces = asyncio.Queue()

    async def take():
        while True:
            data = await reader.read(65536)
            await pieces.put((time.monotonic() + delay, data))
            if not data:
                return

    async def give():
        while True:
            due, data = await pieces.get()
            await asyncio.sleep(max(0.0, due - time.monotonic()))
            if not data:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    try:
        await asyncio.gather(take(), give())
    except (ConnectionError, OSError):
        writer.close()


async def main():
    server_socket, delay = sys.argv[1], float(sys.argv[2]) / 1000

    async def client(client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_unix_connection(server_socket)
        await asyncio.gather(carry(client_reader, server_writer, delay),
                             carry(server_reader, client_writer, delay))

    number = free_display()
    server = await asyncio.start_server(client, "127.0.0.1", 6000 + number)
    print(f"127.0.0.1:{number}", flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
