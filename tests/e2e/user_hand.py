#!/usr/bin/env python3
"""A user's hand on the mouse: moves the pointer for a while, off the game.

    user_hand.py SECONDS X0 Y0 X1 Y1

For SECONDS, puts the pointer at a random place inside the rectangle
(X0, Y0)-(X1, Y1) every 100 to 300 ms. Between those moves it watches the
pointer, and when something else has moved it (a program's click on its way
to the game) takes it back at once, as a hand still moving the mouse would:
so the pointer moves between that click's move and its press far more often
than random moves alone would make it. Moves through XTEST, as xdotool does,
and reads the pointer with XQueryPointer, through libX11 and libXtst; no
Python X library is needed. Prints how often it took the pointer back.
"""
import ctypes
import ctypes.util
import random
import sys
import time

seconds = float(sys.argv[1])
x0, y0, x1, y1 = (int(a) for a in sys.argv[2:6])
xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
display = xlib.XOpenDisplay(None)
if not display:
    print("user_hand.py: cannot open the display", file=sys.stderr)
    sys.exit(2)
root = xlib.XDefaultRootWindow(display)


def pointer():
    windows = [ctypes.c_ulong(), ctypes.c_ulong()]
    xy = [ctypes.c_int() for _ in range(4)]
    mask = ctypes.c_uint()
    xlib.XQueryPointer(display, root, *[ctypes.byref(v) for v in windows + xy], ctypes.byref(mask))
    return xy[0].value, xy[1].value


def move(x, y):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xlib.XFlush(display)


end = time.monotonic() + seconds
taken_back = 0
while time.monotonic() < end:
    here = (random.randint(x0, x1), random.randint(y0, y1))
    move(*here)
    next_move = time.monotonic() + random.uniform(0.1, 0.3)
    while time.monotonic() < min(next_move, end):
        if pointer() != here:
            move(*here)
            taken_back += 1
        time.sleep(0.001)
xlib.XCloseDisplay(display)
print(f"user_hand.py: took the pointer back {taken_back} times")
