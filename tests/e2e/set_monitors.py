#!/usr/bin/env python3
"""Defines RandR monitors on the X display in $DISPLAY, as an administrator
does with `xrandr --setmonitor` (whose command line does not take them on
this Xvfb): NAME WxH+X+Y ... Calls libXrandr through ctypes."""
import ctypes
import re
import sys

x11 = ctypes.CDLL("libX11.so.6")
xrandr = ctypes.CDLL("libXrandr.so.2")


class MonitorInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("mwidth", ctypes.c_int),
                ("mheight", ctypes.c_int), ("outputs", ctypes.c_void_p)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xrandr.XRRAllocateMonitor.restype = ctypes.POINTER(MonitorInfo)
xrandr.XRRAllocateMonitor.argtypes = [ctypes.c_void_p, ctypes.c_int]
xrandr.XRRSetMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(MonitorInfo)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)
args = sys.argv[1:]
for name, geometry in zip(args[0::2], args[1::2]):
    w, h, x, y = map(int, re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", geometry).groups())
    monitor = xrandr.XRRAllocateMonitor(display, 0)
    monitor.contents.name = x11.XInternAtom(display, name.encode(), 0)
    monitor.contents.x, monitor.contents.y = x, y
    monitor.contents.width, monitor.contents.height = w, h
    monitor.contents.mwidth, monitor.contents.mheight = w * 254 // 960, h * 254 // 960
    xrandr.XRRSetMonitor(display, root, monitor)
x11.XSync(display, 0)
