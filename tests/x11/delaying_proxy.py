# SPDX-License-Identifier: MIT
"""A display far away: listens on the loopback address for X clients and
passes their traffic to and from the local X server's socket, each way after
a delay, as a long network does. Where told, the server's answers to a
client are held back for its first SECONDS after it connects, or for ever,
as from a display that is silent for a while or never answers at all.
Prints the display name to use, then serves until it is ended.

Usage: delaying_proxy.py X-SOCKET MILLISECONDS [SECONDS|never]
"""

import asyncio
import math
import sys
import time


async def carry(reader, writer, delay, not_before=0.0):
    """Passes what comes on, each piece once its delay from arrival is over,
    and none before the monotonic time not_before (none at all where it is
    infinite)."""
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
            due = max(due, not_before)
            if due == math.inf:
                await asyncio.Event().wait()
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
    silence = sys.argv[3] if len(sys.argv) > 3 else "0"
    silence = math.inf if silence == "never" else float(silence)

    async def client(client_reader, client_writer):
        answers_from = time.monotonic() + silence
        server_reader, server_writer = await asyncio.open_unix_connection(server_socket)
        await asyncio.gather(carry(client_reader, server_writer, delay),
                             carry(server_reader, client_writer, delay, answers_from))

    # The first display number whose TCP port on the loopback address is
    # free: taken at once, as a proxy beside this one may be looking too.
    for number in range(50, 100):
        try:
            server = await asyncio.start_server(client, "127.0.0.1", 6000 + number)
            break
        except OSError:
            continue
    else:
        sys.exit("no free display number")
    print(f"127.0.0.1:{number}", flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
