#!/usr/bin/env python3
# Plays the farm on an X display (an Xvfb running the game at 1280 x 720) through XTest, the same moves
# in a loop: pans the farm, opens the shop and goes through its tabs dragging their lists, closes it,
# zooms with the wheel, taps a plot and the grass. Runs for SECONDS (default: until killed).
#   bench/window_busy.py :N [SECONDS]
# BUSY_LISTS=N drags each shop list N times instead of once, to the items a single drag never reaches.
# BUSY_LOG=FILE writes each move with the seconds since the start, to line up with a memory trace.
# BUSY_MOVES=pan only pans, over and over (the pan frames' cost on their own).
import ctypes, os, sys, time

x = ctypes.cdll.LoadLibrary('libX11.so.6')
xt = ctypes.cdll.LoadLibrary('libXtst.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XFlush.argtypes = [ctypes.c_void_p]
xt.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xt.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

d = x.XOpenDisplay(sys.argv[1].encode())
if not d:
    sys.exit('no display ' + sys.argv[1])
start = time.time()
until = start + float(sys.argv[2]) if len(sys.argv) > 2 else float('inf')
trail = open(os.environ['BUSY_LOG'], 'w', buffering=1) if os.environ.get('BUSY_LOG') else None
if trail:
    trail.write('start %.3f\n' % start)


def note(what):
    if trail:
        trail.write('%.1f %s\n' % (time.time() - start, what))


def move(px, py):
    xt.XTestFakeMotionEvent(d, -1, int(px), int(py), 0)
    x.XFlush(d)


def button(b, down):
    xt.XTestFakeButtonEvent(d, b, 1 if down else 0, 0)
    x.XFlush(d)


def tap(px, py):
    move(px, py)
    time.sleep(0.05)
    button(1, True)
    time.sleep(0.08)
    button(1, False)
    time.sleep(0.6)


def drag(x0, y0, x1, y1, seconds=0.8):
    move(x0, y0)
    time.sleep(0.05)
    button(1, True)
    steps = int(seconds * 60)
    for i in range(1, steps + 1):
        move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        time.sleep(1 / 60)
    button(1, False)
    time.sleep(0.3)


def wheel(up, notches):
    for _ in range(notches):
        button(4 if up else 5, True)
        button(4 if up else 5, False)
        time.sleep(0.1)


lists = int(os.environ.get('BUSY_LISTS', '1'))
round_ = 0
while time.time() < until:
    note('round %d: pan' % round_)
    # pan the farm one way and back
    drag(900, 450, 450, 350)
    drag(450, 350, 900, 450)
    if os.environ.get('BUSY_MOVES') == 'pan':
        round_ += 1
        continue
    # the shop: every tab, its list dragged along, then closed
    note('shop')
    tap(868, 650)
    for tab in (370, 550, 730, 910, 190):
        note('shop tab at %d' % tab)
        tap(tab, 190)
        for _ in range(lists):
            drag(900, 400, 300, 400, 0.6)
    note('shop closed')
    tap(1178, 112)
    # zoom in over the plots and out again
    note('zoom')
    move(420, 450)
    wheel(True, 4)
    wheel(False, 4)
    # a plot tapped, then the grass
    note('plot, grass')
    tap(360, 420)
    tap(760, 260)
    round_ += 1
