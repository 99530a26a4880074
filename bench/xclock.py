#!/usr/bin/env python3
"""Times what a user waits for, from outside the program: a key sent under X (with a window
manager) to the real program, and the time until the pixels of a screen region change and
settle, or until a file is complete.

Run it on a display with a window manager, for example
    xvfb-run -a -s '-screen 0 1280x1024x24' sh -c 'openbox & sleep 1; bench/xclock.py startup'
Commands (each prints one line per run and the medians):
    startup [--runs N]            process start to the status line painted, and the processor
                                  time taken by then, beside the least Qt program
                                  (bench/bare_qt_window); how long the main window was black
                                  before its first paint
    open [--runs N] [--rows N]    Enter in File > Open to the grid's first rows painted and to
                                  the count in the status line, and the window's longest wait
                                  from Enter, beside sqlite3 reading the first 40 rows and
                                  counting them, and beside the least Qt program that does the
                                  same (bench/bare_qt_open)
    key-after-open [--runs N]     a later open by Enter, and Ctrl+End pressed as soon as the
                                  rows show: how long that key waits for the window to settle
The programs run with the accessibility bus on, as a screen-reader user has them (`--bus off`
for none): a session bus of the run's own, the accessibility bus beside it, Qt's bridge on, and
bench/window_clock.py listening to every event as a screen reader does. That is also the clock
that asks the window: from a key, a request its thread must answer (the role of its root
object) every 20 ms, each sent whether the last was answered or not; the longest wait of any
is how long a click or a key would have waited (`Screen.asked_after_key`, `Waits`).

Other scripts import it: `Screen` sends keys and watches regions (`Screen.after_key`),
`wait_for_file` waits for a file to be complete, `Install` sets up the program on a data
drive of its own, `Program` starts it with fresh settings.

Needs libX11, libXtst and libXdamage (through ctypes); with the bus on, dbus-daemon, at-spi2
and a python3 with `gi`.
"""

import argparse
import ctypes
import hashlib
import json
import os
import select
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# --- libX11, libXtst, libXdamage ----------------------------------------------------------

_x = ctypes.CDLL("libX11.so.6")
_xtst = ctypes.CDLL("libXtst.so.6")
_xdamage = ctypes.CDLL("libXdamage.so.1")

Window = ctypes.c_ulong
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XDefaultRootWindow.restype = Window
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x.XStringToKeysym.restype = ctypes.c_ulong
_x.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x.XKeysymToKeycode.restype = ctypes.c_ubyte
_x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x.XGetImage.restype = ctypes.c_void_p
_x.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                         ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x.XDestroyImage.argtypes = [ctypes.c_void_p]
_x.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window),
                          ctypes.POINTER(Window), ctypes.POINTER(ctypes.POINTER(Window)),
                          ctypes.POINTER(ctypes.c_uint)]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
_x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int,
                                     ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
_x.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(Window), ctypes.POINTER(ctypes.c_int)]
_x.XSetErrorHandler.restype = ctypes.c_void_p
_x.XSetWindowBackground.argtypes = [ctypes.c_void_p, Window, ctypes.c_ulong]
_x.XClearWindow.argtypes = [ctypes.c_void_p, Window]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_int)]
_xdamage.XDamageCreate.restype = ctypes.c_ulong
_xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, Window, ctypes.c_int]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p), ("root", Window),
                ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window,
                                    ctypes.POINTER(_XWindowAttributes)]

# A window can go away between a look at the tree and a question about it: ignore the error.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
    lambda display, event: 0)
_x.XSetErrorHandler(_ERROR_HANDLER)

class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", Window), ("window", Window),
                ("override_redirect", ctypes.c_int)]


_x.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY = 1 << 19
_ZPIXMAP = 2
_POINTER_ROOT = 1
_IS_VIEWABLE = 2
_REPORT_RAW_RECTANGLES = 0

# Characters typed with Shift held, and the key names of punctuation.
_SHIFTED = set('~!@#$%^&*()_+{}|:"<>?')
_PUNCTUATION = {'/': "slash", '.': "period", '-': "minus", '_': "underscore", ' ': "space",
                ':': "colon", '\\': "backslash", ',': "comma", '=': "equal", '+': "plus"}


# How long a step waits for the window it asked for (a menu, a dialog, a table's window).
STEP_TIMEOUT_MS = 60000
# Longer than Qt waits for the accessibility bus to give a key back (see Screen.menu).
MENU_SETTLED_MS = 150


def now_ms():
    return time.perf_counter_ns() / 1e6


class StepMissed(RuntimeError):
    """A step did not see the window it asked for: the keys after it would go elsewhere."""

    def __init__(self, what, timeout_ms, instead):
        super().__init__(f"xclock: {what} not seen within {timeout_ms / 1e3:.0f} s: {instead}")


class Rect:
    """A region of the screen, in root coordinates."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = int(x), int(y), max(1, int(w)), max(1, int(h))

    def __repr__(self):
        return f"{self.w}x{self.h}+{self.x}+{self.y}"


class Frame:
    """What a region showed after a burst of drawing, and when (ms on the caller's clock)."""

    def __init__(self, t, digest, black):
        self.t, self.digest, self.black = t, digest, black


class Screen:
    """The X display: keys sent through the XTest extension, regions watched through the
    Damage extension (every drawing wakes the watcher, which then reads the region back)."""

    def __init__(self, display=None, bus=True):
        self.dpy = _x.XOpenDisplay(display.encode() if display else None)
        if not self.dpy:
            raise SystemExit("xclock: no X display (run it under xvfb-run with a window manager)")
        self.session = Session(bus)
        self.root = _x.XDefaultRootWindow(self.dpy)
        # A grey desktop: a window shown black before its first paint stands out from it.
        _x.XSetWindowBackground(self.dpy, self.root, 0x808080)
        _x.XClearWindow(self.dpy, self.root)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                              ctypes.byref(error_base)):
            raise SystemExit("xclock: the X server has no Damage extension")
        _xdamage.XDamageCreate(self.dpy, self.root, _REPORT_RAW_RECTANGLES)
        # Popups mapped are counted as they come: a menu can show and go between two looks.
        _x.XSelectInput(self.dpy, self.root, _SUBSTRUCTURE_NOTIFY)
        self.popups_mapped = 0
        self.fd = _x.XConnectionNumber(self.dpy)
        self._event = ctypes.create_string_buffer(256)
        _x.XSync(self.dpy, 0)
        self.drain()

    # Keys -----------------------------------------------------------------------------------
    def _keycode(self, name):
        code = _x.XKeysymToKeycode(self.dpy, _x.XStringToKeysym(name.encode()))
        if not code:
            raise ValueError(f"xclock: no key for {name!r}")
        return code

    def key(self, combo):
        """Sends one key press and release: "Return", "alt+f", "ctrl+shift+s"; returns the
        time of the press (ms) once the server has it."""
        names = combo.split("+") if combo != "+" else ["plus"]
        mods = [{"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}.get(m, m)
                for m in names[:-1]]
        for m in mods:
            _xtst.XTestFakeKeyEvent(self.dpy, self._keycode(m), 1, 0)
        code = self._keycode(names[-1])
        t = now_ms()
        _xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        _x.XFlush(self.dpy)
        _xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        for m in reversed(mods):
            _xtst.XTestFakeKeyEvent(self.dpy, self._keycode(m), 0, 0)
        _x.XSync(self.dpy, 0)
        return t

    def menu(self, combo, what="the menu"):
        """Opens a menu by its key ("alt+f") and returns once it stays open. With the
        accessibility bus on, Qt hands every key to the bus and takes it back when the bus has
        answered, or when it has waited 100 ms for the answer: a modifier's press taken back
        after the menu opened closes it again. So the key follows the modifier once that time
        has passed and the window has answered a request sent after it; the menu is then seen
        to stay open in the same way. (Trying the key again would not do: a second press of a
        mnemonic two menus share opens the other menu.)"""
        names = combo.split("+")
        mods = [{"ctrl": "Control_L", "alt": "Alt_L", "shift": "Shift_L"}.get(m, m)
                for m in names[:-1]]
        code = self._keycode(names[-1])
        before = self.popups()
        self.drain()
        mapped = self.popups_mapped
        for m in mods:
            _xtst.XTestFakeKeyEvent(self.dpy, self._keycode(m), 1, 0)
        try:
            _x.XSync(self.dpy, 0)
            if self.session.reader:
                time.sleep(MENU_SETTLED_MS / 1e3)
                self.session.ping()
            _xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
            _xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
            _x.XSync(self.dpy, 0)
            self.wait_until(f"{what} ({combo})", lambda: self.mapped_since(mapped))
        finally:
            for m in reversed(mods):
                _xtst.XTestFakeKeyEvent(self.dpy, self._keycode(m), 0, 0)
            _x.XSync(self.dpy, 0)
        if self.session.reader:
            time.sleep(MENU_SETTLED_MS / 1e3)
            self.session.ping()
        if not self.popups() - before:
            raise StepMissed(f"{what} ({combo}) kept open", 0, self.seen_instead())

    def type_text(self, text):
        for c in text:
            name = _PUNCTUATION.get(c, c)
            shifted = c in _SHIFTED or c.isupper()
            self.key(("shift+" if shifted else "") + name)
            time.sleep(0.002)

    # Windows --------------------------------------------------------------------------------
    def windows(self):
        """(window, name) of every window with a name, depth first from the root."""
        found, stack = [], [self.root]
        while stack:
            w = stack.pop()
            name = self.name(w) if w != self.root else None
            if name is not None:
                found.append((w, name))
            root, parent = Window(), Window()
            children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
            if _x.XQueryTree(self.dpy, w, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count)):
                stack.extend(children[i] for i in range(count.value))
                if children:
                    _x.XFree(children)
        return found

    def find_window(self, name):
        """The viewable window whose name is `name` (or starts with it), else None."""
        for w, n in self.windows():
            if (n == name or n.startswith(name)) and self.geometry(w):
                return w
        return None

    def name(self, w):
        """The window's name, None when it has none."""
        name = ctypes.c_char_p()
        if not _x.XFetchName(self.dpy, w, ctypes.byref(name)) or not name.value:
            return None
        text = name.value.decode(errors="replace")
        _x.XFree(name)
        return text

    def _parent(self, w):
        root, parent = Window(), Window()
        children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
        if not _x.XQueryTree(self.dpy, w, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count)):
            return None
        if children:
            _x.XFree(children)
        return parent.value

    def focused(self):
        """(window, name) of the named window that holds the keyboard focus or holds the window
        that does; (None, None) when none does."""
        focus, revert = Window(), ctypes.c_int()
        _x.XGetInputFocus(self.dpy, ctypes.byref(focus), ctypes.byref(revert))
        w = focus.value
        while w and w not in (self.root, _POINTER_ROOT):
            name = self.name(w)
            if name is not None:
                return w, name
            w = self._parent(w)
        return None, None

    def popups(self):
        """The viewable popups (menus, completer lists): windows on the root that the window
        manager does not frame."""
        root, parent = Window(), Window()
        children, count = ctypes.POINTER(Window)(), ctypes.c_uint()
        found = set()
        if _x.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent),
                         ctypes.byref(children), ctypes.byref(count)):
            for i in range(count.value):
                attrs = _XWindowAttributes()
                if (_x.XGetWindowAttributes(self.dpy, children[i], ctypes.byref(attrs)) and
                        attrs.map_state == _IS_VIEWABLE and attrs.override_redirect and
                        attrs.width > 1 and attrs.height > 1):
                    found.add(children[i])
            if children:
                _x.XFree(children)
        return found

    def mapped_since(self, count):
        """Whether a popup was mapped since popups_mapped was `count`."""
        self.drain()
        return self.popups_mapped > count

    def wait_until(self, what, seen, timeout_ms=None):
        """Waits until `seen()` gives a true value (looked at after every drawing, at least
        every 20 ms) and returns it; when it does not within the time, StepMissed tells `what`
        was awaited and what the screen showed instead (a screenshot kept)."""
        timeout_ms = STEP_TIMEOUT_MS if timeout_ms is None else timeout_ms
        t0 = now_ms()
        while True:
            value = seen()
            if value:
                return value
            left = timeout_ms - (now_ms() - t0)
            if left <= 0:
                raise StepMissed(what, timeout_ms, self.seen_instead())
            self.wait_drawing(min(left, 20))

    def wait_focused(self, what, name, other_than=(), exact=False, timeout_ms=None):
        """The window named `name` (or starting with it), other than those given, once it holds
        the keyboard focus (see wait_until)."""
        def seen():
            w, n = self.focused()
            named = n == name if exact else n is not None and n.startswith(name)
            return w if w and w not in other_than and named else None
        return self.wait_until(what, seen, timeout_ms)

    def seen_instead(self):
        """What the screen shows, for a step that did not see its window: the focused window,
        the windows shown, the popups, and a screenshot's path."""
        attrs = _XWindowAttributes()
        _x.XGetWindowAttributes(self.dpy, self.root, ctypes.byref(attrs))
        shot = os.path.join(tempfile.gettempdir(),
                            f"xclock-missed-{os.getpid()}-{int(time.time() * 1000)}.png")
        self.save_png(Rect(0, 0, attrs.width, attrs.height), shot)
        shown = [n for w, n in self.windows() if self.geometry(w)]
        return (f"focus on {self.focused()[1]!r}, windows shown {shown}, "
                f"{len(self.popups())} popups; screenshot {shot}")

    def geometry(self, w):
        """The window's Rect on the root when it is viewable, else None."""
        attrs = _XWindowAttributes()
        if not _x.XGetWindowAttributes(self.dpy, w, ctypes.byref(attrs)):
            return None
        if attrs.map_state != _IS_VIEWABLE:
            return None
        x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
        _x.XTranslateCoordinates(self.dpy, w, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(child))
        return Rect(x.value, y.value, attrs.width, attrs.height)

    # Pixels ---------------------------------------------------------------------------------
    def grab(self, rect):
        """The region's pixels as bytes (32 bits a pixel, row by row)."""
        image = _x.XGetImage(self.dpy, self.root, rect.x, rect.y, rect.w, rect.h,
                             ctypes.c_ulong(-1).value, _ZPIXMAP)
        if not image:
            return b""
        img = _XImage.from_address(image)
        data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        _x.XDestroyImage(image)
        return data

    def save_png(self, rect, path):
        """A screenshot of the region, to look at."""
        import struct
        import zlib
        data = self.grab(rect)
        rows = b"".join(b"\0" + bytes(
            v for i in range(0, rect.w * 4, 4) for v in (data[y * rect.w * 4 + i + 2],
                                                         data[y * rect.w * 4 + i + 1],
                                                         data[y * rect.w * 4 + i]))
            for y in range(rect.h))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", rect.w, rect.h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))

    @staticmethod
    def is_black(data):
        """Whether nine pixels in ten are black."""
        if not data:
            return False
        pixels = len(data) // 4
        black = data.count(b"\0\0\0\0") + data.count(b"\0\0\0\xff")
        return black * 10 >= pixels * 9

    def drain(self):
        """Takes every event that has come; True when there was one."""
        any_event = False
        while _x.XPending(self.dpy):
            _x.XNextEvent(self.dpy, self._event)
            any_event = True
            if _XMapEvent.from_buffer(self._event).type == _MAP_NOTIFY:
                self.popups_mapped += bool(_XMapEvent.from_buffer(self._event).override_redirect)
        return any_event

    def wait_drawing(self, timeout_ms):
        """Waits until something is drawn on the screen or the time is up; True when drawn."""
        if self.drain():
            return True
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout_ms) / 1e3)
        return bool(ready) and self.drain()

    def watch(self, regions, t0, quiet_ms=1000, timeout_ms=30000, until=None):
        """Watches the regions until nothing was drawn for quiet_ms after each of them changed
        from its first look (or `until(frames)` holds); `regions` maps a name to a Rect or to a
        function giving the Rect (None while it is not on screen). Returns a name's frames:
        a Frame after each burst of drawing, its time in ms after t0."""
        frames = {name: [] for name in regions}

        def look():
            t = now_ms() - t0
            for name, where in regions.items():
                rect = where() if callable(where) else where
                data = self.grab(rect) if rect else b""
                digest = hashlib.blake2b(data, digest_size=16).digest() if rect else None
                seen = frames[name]
                if not seen or seen[-1].digest != digest:
                    seen.append(Frame(t, digest, self.is_black(data)))
        look()
        last_drawn = now_ms()
        while True:
            left = timeout_ms - (now_ms() - t0)
            if left <= 0:
                break
            if self.wait_drawing(min(left, quiet_ms)):
                look()
                last_drawn = now_ms()
            changed = all(len(f) > 1 for f in frames.values())
            if until and until(frames):
                break
            if changed and now_ms() - last_drawn >= quiet_ms:
                break
        return frames

    def after_key(self, combo, regions, **watch_args):
        """Sends the key and watches the regions from the press (see watch)."""
        self.drain()
        t0 = self.key(combo)
        return self.watch(regions, t0, **watch_args)

    def asked_after_key(self, combo, regions, **watch_args):
        """As after_key, the window of the program last started asked every 20 ms from the
        press while the regions are watched: (frames, Waits; None with the bus off)."""
        self.drain()
        t0 = self.key(combo)
        self.session.start(t0)
        try:
            frames = self.watch(regions, t0, **watch_args)
        finally:
            waits = self.session.stop()
        return frames, waits

    def close(self):
        self.session.close()


def settled_ms(frames):
    """When the region came to show what it shows at the end (and kept it)."""
    if len(frames) < 2:
        return None
    final = frames[-1].digest
    t = frames[-1].t
    for f in reversed(frames):
        if f.digest != final:
            break
        t = f.t
    return t


def reached_ms(frames):
    """When the region first showed what it shows at the end (a later redraw of the same
    pixels, or a passing change and back, does not count)."""
    if len(frames) < 2:
        return None
    final = frames[-1].digest
    return next(f.t for f in frames[1:] if f.digest == final)


def wait_for_file(path, done, t0, timeout_ms=120000, poll_ms=1):
    """Ms after t0 when `done(path)` first holds (for example: the file exists with its last
    bytes written); None when the time is up."""
    while now_ms() - t0 < timeout_ms:
        if os.path.exists(path) and done(path):
            return now_ms() - t0
        time.sleep(poll_ms / 1e3)
    return None


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


# --- the session: the accessibility bus on, and the clock that asks the window -----------

class Waits:
    """How long each request of the clock waited for the window's answer (ms), in the order
    sent, every 20 ms from the key (None: never answered)."""

    def __init__(self, requests):
        self.requests = requests

    def first(self):
        return self.requests[0][1] if self.requests else None

    def longest(self):
        waited = [w for _, w in self.requests]
        return None if not waited or None in waited else max(waited)

    def over(self, limit_ms):
        return sum(w is None or w > limit_ms for _, w in self.requests)

    def __str__(self):
        return (f"window's longest wait {ms(self.longest())} ms (first {ms(self.first())} ms, "
                f"{self.over(50)} of {len(self.requests)} over 50 ms)")


class Session:
    """What the programs run in: a session bus of their own with the accessibility bus on, as
    a screen-reader user has it (Qt's bridge on, and bench/window_clock.py listening to every
    focus, object and window event as a screen reader does), and the clock that asks a
    program's window a question every 20 ms from a key. With `bus` False, none of it."""

    def __init__(self, bus=True):
        self.env = {}
        self.dir = tempfile.mkdtemp(prefix="xclock-session-")
        self.daemon = self.reader = None
        if not bus:
            return
        env = dict(os.environ, XDG_RUNTIME_DIR=self.dir)
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:dir={self.dir}"], env=env, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        address = self.daemon.stdout.readline().strip()
        self.env = {"DBUS_SESSION_BUS_ADDRESS": address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1"}
        env.update(self.env)
        # The reader's Python has the GObject bindings (the system's, where another is first).
        python = next((p for p in ("/usr/bin/python3", "python3") if subprocess.run(
            [p, "-c", "import gi"], stderr=subprocess.DEVNULL).returncode == 0), None)
        if python is None:
            raise SystemExit("xclock: the accessibility clock needs python3 with gi "
                             "(or --bus off)")
        self.reader = subprocess.Popen([python, os.path.join(HERE, "window_clock.py")], env=env,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self._answer() != "listening":
            raise SystemExit("xclock: the accessibility bus did not start")

    def _tell(self, line):
        self.reader.stdin.write(line + "\n")
        self.reader.stdin.flush()

    def _answer(self):
        return self.reader.stdout.readline().strip()

    def watch(self, pid):
        """The clock asks the window of that process from now on (once it is on the bus)."""
        if self.reader:
            self._tell(f"watch {pid}")
            if self._answer() != "ready":
                raise SystemExit(f"xclock: process {pid} is not on the accessibility bus")

    def start(self, t0):
        if self.reader:
            self._tell(f"start {t0}")

    def ping(self):
        """Once the watched program's window thread has answered a request sent now (at once
        with the bus off)."""
        if self.reader:
            self._tell("ping")
            answer = self._answer()
            if answer != "pong":
                raise SystemExit(f"xclock: the window did not answer: {answer}")

    def stop(self):
        """The Waits since start; None with the bus off."""
        if not self.reader:
            return None
        self._tell("stop")
        return Waits(json.loads(self._answer()))

    def close(self):
        for process in (self.reader, self.daemon):
            if process:
                process.terminate()
                process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


# --- the program, installed on a drive of its own ----------------------------------------

class Install:
    """The program as installed (the executable beside copies of the build's Auxil and Help
    folders) and a data drive holding the sample disc's tables, with the sample generator's
    large table VL0200B1 of `rows` rows in Data/Sector00 and 1,000 rows in Data/Small, both
    in the dictionary. Everything in a temporary folder of its own."""

    def __init__(self, build, large_rows=2_000_000, small_rows=1000, program=None):
        self.build = os.path.abspath(build)
        self.dir = tempfile.mkdtemp(prefix="xclock-")
        self.program = os.path.join(self.dir, "app", "tarvo02")
        os.makedirs(os.path.dirname(self.program))
        program = program or os.path.join(self.build, "tarvo02")
        self._place(program, self.program)
        # What the program loads from its own folder: the Jet helper, the PDF view.
        for beside in ("tarvo02-jet", "libtarvo02-pdf.so"):
            if os.path.exists(os.path.join(os.path.dirname(program), beside)):
                self._place(os.path.join(os.path.dirname(program), beside),
                            os.path.join(self.dir, "app", beside))
        for sub in ("Auxil", "Help"):
            shutil.copytree(os.path.join(self.build, sub), os.path.join(self.dir, "app", sub))
        self.drive = os.path.join(self.dir, "drive")
        disc = os.path.join(self.build, "disc")
        shutil.copytree(disc, self.drive, copy_function=self._place)
        self.tables = {}
        for folder, rows in (("Sector00", large_rows), ("Small", small_rows)):
            made = self.large_table(rows)
            target = os.path.join(self.drive, "Data", folder, "VL0200B1.mdb")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            self._place(made, target)
            self.tables[folder] = target
        with sqlite3.connect(os.path.join(self.dir, "app", "Auxil", "DD_CDQPXFILE.mdb")) as db:
            db.execute("insert into DD_CDQPXFILE (cshrtname, cdnum, dbdir, program, sector, "
                       "series) values ('VL0200B1', '1', 'Sector00', 'VL', '00', 'GA')")

    def large_table(self, rows):
        """The generator's large table, kept between runs in the temporary folder."""
        folder = os.path.join(tempfile.gettempdir(), f"xclock-table-{rows}")
        path = os.path.join(folder, "VL0200B1.mdb")
        if not os.path.exists(path):
            os.makedirs(folder, exist_ok=True)
            subprocess.run([os.path.join(self.build, "tarvo02-sample"), "--large", str(rows),
                            folder], check=True, stdout=subprocess.DEVNULL)
        return path

    @staticmethod
    def _place(src, dst):
        """A hard link where it can be (the program opens no data file through a link)."""
        try:
            os.link(src, dst)
        except OSError:
            shutil.copy2(src, dst)
        return dst

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Program:
    """The program (or any executable) started with settings, data and runtime folders of its
    own and the install's drive as D:; `settings` is the text of its settings file, if any."""

    def __init__(self, executable, drive=None, args=(), session=None, settings=None):
        self.home = tempfile.mkdtemp(prefix="xclock-run-")
        env = dict(os.environ, **(session.env if session else {}))
        for name in ("config", "data", "runtime"):
            os.makedirs(os.path.join(self.home, name), mode=0o700)
        if settings:
            with open(os.path.join(self.home, "config", "Tarvo02.ini"), "w") as ini:
                ini.write(settings)
        env["TARVO02_CONFIG_DIR"] = os.path.join(self.home, "config")
        env["XDG_CONFIG_HOME"] = os.path.join(self.home, "config")  # Qt's own settings too
        env["XDG_DATA_HOME"] = os.path.join(self.home, "data")
        env["XDG_RUNTIME_DIR"] = os.path.join(self.home, "runtime")
        env["TMPDIR"] = self.home
        env["QT_QPA_PLATFORM"] = "xcb"
        if drive:
            env["TARVO02_DRIVES"] = "D=" + drive
        self.t0 = now_ms()
        self.process = subprocess.Popen([executable, *args], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def status_line(screen, window, height=22):
    """The region of a window's status line (its lowest `height` pixels, all but the size
    grip), given as a function for Screen.watch."""
    def where():
        w = screen.find_window(window) if isinstance(window, str) else window
        g = screen.geometry(w) if w else None
        return Rect(g.x, g.y + g.h - height, g.w - 20, height) if g else None
    return where


def window_band(screen, name):
    """A band across the middle of a window (to see it black or painted)."""
    def where():
        w = screen.find_window(name)
        g = screen.geometry(w) if w else None
        return Rect(g.x, g.y + g.h // 2 - 4, g.w, 8) if g else None
    return where


# --- start-up -----------------------------------------------------------------------------

def processor_ms(pid):
    """The processor time of the process's live threads so far (ms), None once it is gone."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
    except FileNotFoundError:
        return None
    return total / 1e6


def time_start(screen, executable, window, drive=None, args=()):
    """Process start to the window's status line painted as it stays; how long the window
    showed black (ms from its mapping to its first paint); and the processor time the process
    had taken by then (ms, less load-bound than the wait)."""
    program = Program(executable, drive, args, screen.session)
    used = []  # (ms after the start, processor ms), after each look at the screen

    def sample(frames):
        used.append((now_ms() - program.t0, processor_ms(program.process.pid)))
        return False
    try:
        frames = screen.watch({"status": status_line(screen, window),
                               "band": window_band(screen, window)},
                              program.t0, quiet_ms=1500, timeout_ms=60000, until=sample)
    finally:
        program.close()
    status = [f for f in frames["status"] if f.digest is not None]
    band = [f for f in frames["band"] if f.digest is not None]
    black = 0.0
    for i, f in enumerate(band):
        if f.black:
            black += (band[i + 1].t if i + 1 < len(band) else f.t) - f.t
    painted = reached_ms(frames["status"]) if status else None
    processor = next((p for t, p in used if painted is not None and t >= painted), None)
    return painted, black, processor


def startup(args, screen):
    install = Install(args.build, large_rows=args.rows, program=args.program)
    bare = os.path.join(args.build, "bench", "bare_qt_window")
    ours, theirs = [], []
    try:
        for run in range(args.runs):
            load = load_average()
            o, o_black, o_cpu = time_start(screen, install.program, "Tarvo02", install.drive)
            b, b_black, b_cpu = time_start(screen, bare, "bare_qt_window", args=["--stay"])
            print(f"run {run + 1}: load {load:.2f}: program {o:.0f} ms (black {o_black:.0f} ms,"
                  f" processor {ms(o_cpu)} ms), bare Qt window {b:.0f} ms (black {b_black:.0f} "
                  f"ms, processor {ms(b_cpu)} ms), {o / b:.2f}x", flush=True)
            ours.append((o, o_cpu))
            theirs.append((b, b_cpu))
    finally:
        install.remove()
    mo, mb = (statistics.median(r[0] for r in runs) for runs in (ours, theirs))
    co, cb = (statistics.median(r[1] for r in runs if r[1] is not None) for runs in (ours, theirs))
    print(f"median: program {mo:.0f} ms, bare Qt window {mb:.0f} ms, {mo / mb:.2f}x; processor "
          f"{co:.0f} ms beside {cb:.0f} ms, {co / cb:.2f}x; load {load_average():.2f} at the end")


# --- open ---------------------------------------------------------------------------------

def sqlite_ms(path, sql, runs=5):
    """Best of `runs` of the sqlite3 program running `sql` on the file (process included)."""
    best = None
    for _ in range(runs):
        t = now_ms()
        subprocess.run(["sqlite3", "-readonly", path, sql], check=True,
                       stdout=subprocess.DEVNULL)
        t = now_ms() - t
        best = t if best is None else min(best, t)
    return best


def grid_rows(screen, window):
    """The region of a table window's first rows: below the grid's headings, right of the
    filter pane, left of the scroll bar."""
    def where():
        w = screen.find_window(window)
        g = screen.geometry(w) if w else None
        return Rect(g.x + g.w * 0.35, g.y + g.h * 0.30, g.w * 0.5, g.h * 0.25) if g else None
    return where


def type_into_open_dialog(screen, path):
    """File > Open (Alt+F, O) and `path` typed into the name box, once the dialog has the
    focus; then the name box let settle."""
    screen.menu("alt+f", "the File menu")
    screen.key("o")
    screen.wait_focused("the Open dialog", "Open")
    screen.type_text(path)
    screen.watch({}, now_ms(), quiet_ms=500, timeout_ms=5000)  # the completer settled


def started(screen, executable, drive=None, window="Tarvo02", args=(), settings=None):
    """`executable` started (see Program), once the status line of its window has been
    painted; the clock asks its window from then on."""
    program = Program(executable, drive, args, screen.session, settings)
    try:
        screen.watch({"status": status_line(screen, window)}, program.t0, quiet_ms=1500,
                     timeout_ms=60000)
        screen.session.watch(program.process.pid)
    except BaseException:
        program.close()
        raise
    return program


def time_open(screen, path, window="Tarvo02", timeout_ms=60000):
    """Enter in File > Open with the table's path typed (relative to the folder the dialog
    opens on, the data drive's Data folder): ms to the first rows painted as they stay and to
    the status line painted as it stays, and the Waits of the window asked from Enter."""
    before = screen.focused()[1]
    type_into_open_dialog(screen, path)
    frames, waits = screen.asked_after_key("Return", {"rows": grid_rows(screen, window),
                                                      "status": status_line(screen, window)},
                                           quiet_ms=1500, timeout_ms=timeout_ms)
    wait_table_window(screen, window, before)
    return reached_ms(frames["rows"]), reached_ms(frames["status"]), waits


def time_key_after_open(screen, path, rows_look, combo="ctrl+End"):
    """Enter in File > Open as in time_open, then `combo` pressed as soon as the grid's rows
    look as they do at the end of an open (`rows_look`, the region's digest then), as a user
    who does not wait for the window to settle: ms from Enter to the rows drawn, and from the
    key to the status line showing what it shows at the end (the record moved to). What the
    window still does after its first paint delays the key."""
    type_into_open_dialog(screen, path)
    rows = grid_rows(screen, "Tarvo02")
    frames = screen.after_key("Return", {"rows": rows}, timeout_ms=60000,
                              until=lambda f: f["rows"][-1].digest == rows_look)
    drawn = frames["rows"][-1].t if frames["rows"][-1].digest == rows_look else None
    after = screen.after_key(combo, {"status": status_line(screen, "Tarvo02"), "rows": rows},
                             quiet_ms=1000, timeout_ms=60000)
    return drawn, reached_ms(after["status"])


def wait_named_other(screen, what, window, before, inner=True):
    """Once the main window `window` holds the focus under a name other than `before`: with
    a window maximised in it (its name then ends in that window's, in brackets) when `inner`,
    else with any name."""
    def seen():
        w, name = screen.focused()
        ours = name == window or (name or "").startswith(f"{window} - [")
        inside = not inner or (name or "").startswith(f"{window} - [")
        return w if ours and inside and name != before else None
    return screen.wait_until(what, seen)


def wait_table_window(screen, window, before):
    """Once the table's window, maximised, has taken the focus from the window named
    `before`."""
    wait_named_other(screen, "the table's window", window, before)


def close_window(screen, window="Tarvo02"):
    """File > Close of the active table window, once the window it was has gone."""
    table = screen.focused()[1]
    screen.menu("alt+f", "the File menu")
    screen.key("c")
    wait_named_other(screen, f"{table!r} closed", window, table, inner=False)


def ms(value):
    return "-" if value is None else f"{value:.0f}"


def longest(opened):
    """The longest wait of an open's Waits, as text."""
    return ms(opened[2].longest()) if opened[2] else "-"


def two_opens(screen, program, path, window, timeout_ms=60000):
    """A session's first open of `path` and a later one, in a started program: (rows, count)
    ms of each."""
    try:
        first = time_open(screen, path, window, timeout_ms)
        close_window(screen, window)
        return first, time_open(screen, path, window, timeout_ms)
    finally:
        program.close()


def open_table(args, screen):
    install = Install(args.build, large_rows=args.rows, program=args.program)
    bare = os.path.join(args.build, "bench", "bare_qt_open")
    data = os.path.join(install.drive, "Data")
    try:
        for folder in ("Sector00", "Small"):
            table = install.tables[folder]
            typed = os.path.relpath(table, data)
            first40 = sqlite_ms(table, "select * from VL0200B1 limit 40")
            count = sqlite_ms(table, "select count(*) from VL0200B1")
            ours, theirs = [], []
            for run in range(args.runs):
                load = load_average()
                o = two_opens(screen, started(screen, install.program, install.drive), typed,
                              "Tarvo02")
                least = started(screen, bare, window="bare_qt_open", args=["--folder", data])
                b = two_opens(screen, least, typed, "bare_qt_open", timeout_ms=5000)
                print(f"{folder} run {run + 1}: load {load:.2f}: first open: rows {ms(o[0][0])} "
                      f"ms, count {ms(o[0][1])} ms, {o[0][2]}; second open: rows {ms(o[1][0])} "
                      f"ms, count {ms(o[1][1])} ms, {o[1][2]}; least Qt program (bare_qt_open), "
                      f"first / second open: rows {ms(b[0][0])} / {ms(b[1][0])} ms, count "
                      f"{ms(b[0][1])} / {ms(b[1][1])} ms, longest wait {longest(b[0])} / "
                      f"{longest(b[1])} ms", flush=True)
                ours.append(o)
                theirs.append(b)

            def med(runs, which, figure):
                # A run whose region never changed (a key lost under load) gives no figure.
                seen = [r[which][figure] for r in runs if r[which][figure] is not None]
                if figure == 2:
                    seen = [w.longest() for w in seen if w.longest() is not None]
                return statistics.median(seen) if seen else float("nan")
            lost = sum(f is None for r in ours + theirs for o in r for f in o[:2])
            print(f"{folder} median ({lost} figures lost): first open rows "
                  f"{med(ours, 0, 0):.0f} ms, count {med(ours, 0, 1):.0f} ms "
                  f"({med(ours, 0, 1) / count:.2f}x count(*), "
                  f"{med(ours, 0, 1) / med(theirs, 0, 1):.2f}x the least Qt program's "
                  f"{med(theirs, 0, 1):.0f} ms); later open rows {med(ours, 1, 0):.0f} ms, count "
                  f"{med(ours, 1, 1):.0f} ms ({med(ours, 1, 1) / count:.2f}x, "
                  f"{med(ours, 1, 1) / med(theirs, 1, 1):.2f}x its {med(theirs, 1, 1):.0f} ms); "
                  f"sqlite3 first 40 rows {first40:.1f} ms, count(*) {count:.1f} ms; "
                  f"the window's longest wait, first / later open: {med(ours, 0, 2):.0f} / "
                  f"{med(ours, 1, 2):.0f} ms, the least Qt program's {med(theirs, 0, 2):.0f} / "
                  f"{med(theirs, 1, 2):.0f} ms; load {load_average():.2f}")
    finally:
        install.remove()


def key_after_open(args, screen):
    install = Install(args.build, large_rows=args.rows, program=args.program)
    try:
        table = install.tables["Sector00"]
        typed = os.path.relpath(table, os.path.join(install.drive, "Data"))

        def first_look():
            before = screen.focused()[1]
            type_into_open_dialog(screen, typed)
            first = screen.after_key("Return", {"rows": grid_rows(screen, "Tarvo02")},
                                     quiet_ms=1500, timeout_ms=60000)
            wait_table_window(screen, "Tarvo02", before)
            return first["rows"][-1].digest

        look = None
        if args.first:
            # The rows' look from a start of its own; each run then times its first open.
            program = started(screen, install.program, install.drive)
            try:
                look = first_look()
            finally:
                program.close()
        shown_ms, key_ms = [], []
        for run in range(args.runs):
            program = started(screen, install.program, install.drive)
            try:
                if not args.first:
                    # The session's first open gives the rows' look; then a later open.
                    look = first_look()
                    close_window(screen)
                load = load_average()
                shown, key = time_key_after_open(screen, typed, look)
            finally:
                program.close()
            print(f"run {run + 1}: load {load:.2f}: rows shown {ms(shown)} ms after Enter, "
                  f"Ctrl+End done {ms(key)} ms after its key", flush=True)
            shown_ms.append(shown)
            key_ms.append(key)
        print(f"median: rows shown {statistics.median(shown_ms):.0f} ms after Enter, Ctrl+End "
              f"done {statistics.median(key_ms):.0f} ms after its key; load {load_average():.2f}")
    finally:
        install.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rows", type=int, default=2_000_000)
    parser.add_argument("--program", help="another build of the program (default: the build's)")
    parser.add_argument("--bus", choices=("on", "off"), default="on",
                        help="the accessibility bus, as a screen-reader user has it, and the "
                        "clock that asks the window (default: on)")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("startup").set_defaults(run=startup)
    sub.add_parser("open").set_defaults(run=open_table)
    after = sub.add_parser("key-after-open")
    after.add_argument("--first", action="store_true",
                       help="after the session's first open (default: after a later one)")
    after.set_defaults(run=key_after_open)
    args = parser.parse_args()
    screen = Screen(bus=args.bus == "on")
    try:
        args.run(args, screen)
    finally:
        screen.close()


if __name__ == "__main__":
    main()
