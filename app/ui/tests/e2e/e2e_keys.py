#!/usr/bin/env python3
"""Puts the Czech letters on free keys of the virtual display's keyboard.

  e2e_keys.py

xdotool types a letter that no key carries by binding it to a spare key for
that one key press and taking the binding back at once; a program that reads
the press after the binding was taken back (a slow one: under the
sanitizers, or on a busy machine) gets no letter. With every Czech letter
(small on the key, capital with Shift) on a key of its own for the whole
run, xdotool presses that key and nothing is lost. The display must keep its
keyboard when its last client leaves (Xvfb -noreset).
"""
import ctypes
import sys

LETTERS = ("aacute ccaron dcaron eacute ecaron iacute ncaron oacute rcaron scaron tcaron uacute uring "
           "yacute zcaron")


def main():
    try:
        x = ctypes.CDLL("libX11.so.6")
    except OSError:
        return 1
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    if not d:
        return 1
    lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x.XDisplayKeycodes(d, ctypes.byref(lo), ctypes.byref(hi))
    n = hi.value - lo.value + 1
    m = x.XGetKeyboardMapping(d, lo.value, n, ctypes.byref(per))
    free = [lo.value + i for i in range(n) if all(m[i * per.value + j] == 0 for j in range(per.value))]
    sym = lambda name: x.XStringToKeysym(name.encode())
    missing = [name for name in LETTERS.split() if x.XKeysymToKeycode(d, sym(name)) == 0]
    # The last free keys: xdotool takes its spare key from the first ones.
    if len(missing) > max(0, len(free) - 2):
        print("not enough free keys", file=sys.stderr)
        return 1
    for name, code in zip(missing, free[len(free) - len(missing):]):
        pair = (ctypes.c_ulong * 2)(sym(name), sym(name[0].upper() + name[1:]))
        x.XChangeKeyboardMapping(d, code, 2, pair, 1)
    x.XSync(d, 0)
    x.XCloseDisplay(d)
    return 0


if __name__ == "__main__":
    sys.exit(main())
