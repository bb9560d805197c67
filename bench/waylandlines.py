# SPDX-License-Identifier: MIT
"""What the Wayland clocks of the benchmarks read in a program's own log of
its requests and events (WAYLAND_DEBUG=client): each line's time and
message, and the program's surfaces, known by the titles of their toplevels
and followed to their drawn frames."""

import re

# A line of libwayland's log: "[ms.us]  -> object@id.request(arguments)" for
# a request, without the arrow for an event; its clock the wall clock's
# microseconds, modulo 2^32.
LINE = re.compile(r"^\[\s*(\d+)\.(\d{3})\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)$")
NEW_ID = re.compile(r"new id \w+@(\d+)")
SURFACE = re.compile(r"wl_surface@(\d+)")


class Message:
    """One line of the log: when, which way, to or from which object."""

    def __init__(self, match):
        self.micros = int(match.group(1)) * 1000 + int(match.group(2))
        self.request = match.group(3) is not None
        self.interface, self.object_id, self.name, self.arguments = match.group(4, 5, 6, 7)
        new = NEW_ID.search(self.arguments)
        self.new_id = new.group(1) if new else None
        surface = SURFACE.search(self.arguments)
        self.surface_argument = surface.group(1) if surface else None


def message(line):
    """The line's message, or None for a line that is none."""
    match = LINE.match(line.strip())
    return Message(match) if match else None


def later(first, second):
    """Whether the log time `first` comes after `second`, modulo 2^32."""
    return first != second and ((first - second) & 0xFFFFFFFF) < 0x80000000


class Surfaces:
    """The program's surfaces: the title of each one's toplevel, and when a
    drawn frame was last committed to it. libwayland hands a destroyed
    object's id to the next one made, so a surface is known by its id and by
    how many surfaces had that id before it."""

    def __init__(self):
        self.made = {}         # wl_surface id -> how many surfaces had it
        self.surface_of = {}   # xdg_surface -> wl_surface
        self.xdg_of = {}       # xdg_toplevel -> xdg_surface
        self.title_of = {}     # wl_surface -> its toplevel's title, quoted
        self.attached = set()  # wl_surfaces with a buffer attached since their last commit
        self.frame_at = {}     # wl_surface -> when its last drawn frame was committed

    def surface(self, object_id):
        """A wl_surface by its id, told apart from an earlier one of that id."""
        return (object_id, self.made.get(object_id, 0))

    def read(self, said):
        """Follows a request; the surface it committed a drawn frame to, if
        it did."""
        if not said.request:
            return None
        if said.name == "create_surface" and said.new_id:
            self.made[said.new_id] = self.made.get(said.new_id, 0) + 1
        elif said.name == "get_xdg_surface" and said.new_id and said.surface_argument:
            self.surface_of[said.new_id] = self.surface(said.surface_argument)
        elif said.name == "get_toplevel" and said.new_id:
            self.xdg_of[said.new_id] = said.object_id
        elif said.interface == "xdg_toplevel" and said.name == "set_title":
            self.title_of[self.surface_of.get(self.xdg_of.get(said.object_id))] = said.arguments
        elif said.interface == "wl_surface" and said.name == "attach" and \
                "wl_buffer@" in said.arguments:
            self.attached.add(self.surface(said.object_id))
        elif said.interface == "wl_surface" and said.name == "commit":
            surface = self.surface(said.object_id)
            if surface in self.attached:
                self.attached.discard(surface)
                self.frame_at[surface] = said.micros
                return surface
        return None
