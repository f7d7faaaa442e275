#!/usr/bin/env python3
"""Exit status 0 when the X server holds pointer button N (default 1) down.

Reads the core pointer's state with XQueryPointer through libX11, as the
program itself reads the physical buttons; no Python X library is needed.
"""
import ctypes
import ctypes.util
import sys

button = int(sys.argv[1]) if len(sys.argv) > 1 else 1
xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit(2)
windows = [ctypes.c_ulong(), ctypes.c_ulong()]
coordinates = [ctypes.c_int() for _ in range(4)]
mask = ctypes.c_uint()
xlib.XQueryPointer(display, xlib.XDefaultRootWindow(display), *[ctypes.byref(v) for v in windows + coordinates],
                   ctypes.byref(mask))
xlib.XCloseDisplay(display)
# Button1Mask is 1 << 8, Button2Mask 1 << 9, ...
sys.exit(0 if mask.value & (1 << (7 + button)) else 1)
