# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end helpers share of Xlib, through ctypes: the library with
the calls every helper makes typed, and the connection to $DISPLAY."""
import ctypes
import ctypes.util
import sys


def open_display(program):
    """libX11, with XOpenDisplay, XInternAtom, XSendEvent (any event
    reference), XFlush and XCloseDisplay typed, and a connection to $DISPLAY.
    Ends the program with a message when there is no display."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print(f"{program}: cannot open the display", file=sys.stderr)
        sys.exit(1)
    return x11, display
