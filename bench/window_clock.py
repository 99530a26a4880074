#!/usr/bin/python3
"""The benchmarks' screen reader and clock, on the accessibility bus of the session bus it is
started in (bench/xclock.py starts it; it needs Python's GObject bindings, `gi`).

As a screen reader does, it asks the registry for every focus, object and window event of
every program on the bus and takes them as they come, so the programs' bridges send them. As a
clock, it asks a program's window thread a cheap question (the role of its root object, which
the program answers from its event loop) every 20 ms from a given moment, each request sent
whether the one before has been answered or not, and tells how long each waited.

Commands, one a line on its input; each answer is one line on its output:
    watch PID       the program of that process on the bus -> "ready" (or "missing")
    start T0        requests to it every 20 ms from T0 (ms, the monotonic clock) -> nothing
    ping            one request to it, once answered -> "pong"
    stop            the requests end; once every one sent is answered (at most 10 s) ->
                    a JSON list of [sent, waited] in ms, sent after T0, waited null if never
                    answered
"""

import json
import os
import sys
import time

from gi.repository import Gio, GLib

INTERVAL_MS = 20
ROOT = "/org/a11y/atspi/accessible/root"
# What a screen reader asks the registry for: every event of these kinds.
EVENTS = ("focus:", "object:", "window:")


def now_ms():
    return time.perf_counter_ns() / 1e6


def call(bus, name, path, interface, method, args=None, timeout_ms=5000):
    return bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                         timeout_ms, None)


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                   "GetAddress").unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def listen_as_a_screen_reader(bus):
    bus.signal_subscribe(None, None, None, None, None, Gio.DBusSignalFlags.NONE,
                         lambda *event: None)
    registry = ("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                "org.a11y.atspi.Registry", "RegisterEvent")
    for event in EVENTS:
        try:
            call(bus, *registry, GLib.Variant("(s)", (event,)))
        except GLib.Error:  # the registry of newer buses takes the listener's properties too
            call(bus, *registry, GLib.Variant("(sass)", (event, [], "")))


def name_of_process(bus, pid, seconds=30):
    """The bus name of the process's connection that serves its accessible root."""
    deadline = now_ms() + seconds * 1000
    while now_ms() < deadline:
        names = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "ListNames").unpack()[0]
        for name in names:
            if not name.startswith(":"):
                continue
            try:
                owner = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                             GLib.Variant("(s)", (name,))).unpack()[0]
                if owner == pid:
                    call(bus, name, ROOT, "org.a11y.atspi.Accessible", "GetRole",
                         timeout_ms=2000)
                    return name
            except GLib.Error:
                pass
        time.sleep(0.1)
    return None


class Clock:
    def __init__(self, bus, loop):
        self.bus, self.loop = bus, loop
        self.program = None
        self.t0 = None
        self.requests = []  # [sent, waited]
        self.sending = False
        self.stopping = None

    def start(self, t0):
        self.t0, self.requests, self.sending = t0, [], True
        self.next_send = t0
        self.schedule()

    def schedule(self):
        GLib.timeout_add(max(0, int(self.next_send - now_ms())), self.send)

    def send(self):
        if not self.sending:
            return False
        request = [now_ms() - self.t0, None]
        self.requests.append(request)

        def answered(bus, result):
            try:
                bus.call_finish(result)
                request[1] = now_ms() - self.t0 - request[0]
            except GLib.Error:
                pass
            self.finish_if_stopped()
        self.bus.call(self.program, ROOT, "org.a11y.atspi.Accessible", "GetRole", None, None,
                      Gio.DBusCallFlags.NONE, 60000, None, answered)
        self.next_send += INTERVAL_MS
        while self.next_send < now_ms():  # a stall of our own sends no burst after it
            self.next_send += INTERVAL_MS
        self.schedule()
        return False

    def stop(self):
        self.sending = False
        self.stopping = now_ms()
        GLib.timeout_add(10000, self.report)
        self.finish_if_stopped()

    def finish_if_stopped(self):
        if self.stopping is not None and all(r[1] is not None for r in self.requests):
            self.report()

    def report(self):
        if self.stopping is None:
            return False
        self.stopping = None
        reply(json.dumps([[round(s, 2), None if w is None else round(w, 2)]
                          for s, w in self.requests]))
        return False


def reply(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def main():
    bus = accessibility_bus()
    listen_as_a_screen_reader(bus)
    loop = GLib.MainLoop()
    clock = Clock(bus, loop)

    pending = b""

    def command(channel, condition):
        nonlocal pending
        data = os.read(sys.stdin.fileno(), 4096)
        if not data:
            loop.quit()
            return False
        pending += data
        *lines, pending = pending.split(b"\n")
        for line in lines:
            word, _, arg = line.decode().strip().partition(" ")
            if word == "watch":
                clock.program = name_of_process(bus, int(arg))
                reply("ready" if clock.program else "missing")
            elif word == "start":
                clock.start(float(arg))
            elif word == "stop":
                clock.stop()
            elif word == "ping":
                try:
                    call(bus, clock.program, ROOT, "org.a11y.atspi.Accessible", "GetRole",
                         timeout_ms=60000)
                    reply("pong")
                except GLib.Error as error:
                    reply(f"error {error.message}")
        return True
    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_HIGH,
                      GLib.IO_IN | GLib.IO_HUP, command)
    reply("listening")
    loop.run()


if __name__ == "__main__":
    main()
