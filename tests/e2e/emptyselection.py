#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Owns the X clipboard and the primary selection and offers no format: asked
for its targets it answers an empty list, asked for anything else it refuses.
Prints "ready" once it owns both, and runs until it loses them or is killed.
Usage: emptyselection.py"""
import ctypes
import sys

from x11display import open_display

SELECTION_CLEAR = 29
SELECTION_REQUEST = 30
SELECTION_NOTIFY = 31
PROP_MODE_REPLACE = 0
CURRENT_TIME = 0


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("owner", ctypes.c_ulong),
        ("requestor", ctypes.c_ulong),
        ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong),
        ("property", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class XSelectionEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("requestor", ctypes.c_ulong),
        ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong),
        ("property", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class XEvent(ctypes.Union):
    _fields_ = [
        ("type", ctypes.c_int),
        ("xselectionrequest", XSelectionRequestEvent),
        ("xselection", XSelectionEvent),
        ("pad", ctypes.c_long * 24),
    ]


def main() -> int:
    x11, display = open_display("emptyselection.py")
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
        [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                    ctypes.c_int]

    window = x11.XCreateSimpleWindow(display, x11.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    atom = lambda name: x11.XInternAtom(display, name, False)
    targets, xa_atom = atom(b"TARGETS"), atom(b"ATOM")
    owned = [atom(b"CLIPBOARD"), atom(b"PRIMARY")]
    for selection in owned:
        x11.XSetSelectionOwner(display, selection, window, CURRENT_TIME)
        if x11.XGetSelectionOwner(display, selection) != window:
            print("emptyselection.py: cannot own the selection", file=sys.stderr)
            return 1
    x11.XFlush(display)
    print("ready", flush=True)

    event = XEvent()
    while owned:
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == SELECTION_CLEAR:
            owned = owned[1:]
            continue
        if event.type != SELECTION_REQUEST:
            continue
        request = event.xselectionrequest
        reply = XEvent()
        reply.xselection.type = SELECTION_NOTIFY
        reply.xselection.requestor = request.requestor
        reply.xselection.selection = request.selection
        reply.xselection.target = request.target
        reply.xselection.time = request.time
        reply.xselection.property = 0  # refused
        if request.target == targets and request.property:
            # The list of formats, with nothing in it.
            x11.XChangeProperty(display, request.requestor, request.property, xa_atom, 32,
                                PROP_MODE_REPLACE, None, 0)
            reply.xselection.property = request.property
        x11.XSendEvent(display, request.requestor, False, 0, ctypes.byref(reply))
        x11.XFlush(display)
    return 0


if __name__ == "__main__":
    sys.exit(main())
