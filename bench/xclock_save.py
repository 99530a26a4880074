#!/usr/bin/env python3
"""Times Save As from outside, as a user waits for it: the real program under X with a window
manager, the sample disc's ZIP table (VL0200Z1, 312,663 rows) open in its grid window, File > Save As,
the path typed into the dialog, and Enter sent through XTest. From that key: how long the
window waited to answer (xclock's clock asks it every 20 ms from the key, with the accessibility
bus on: the first request's wait and the longest), the file in place (the time of its final
rename), and the first message box ("Finished Saving!"; "Done" for XML) drawn; beside
`sqlite3 -csv` writing the same table to a file.

    xvfb-run -a -s '-screen 0 1280x1024x24' sh -c 'openbox & sleep 1; bench/xclock_save.py'

Options: --runs N (3), --formats txt,mdb,dbf,htm,xml, --build (the build folder), --bus off
(no accessibility bus, so no waits), --program (another build's executable, to compare),
--table VL0200B1 --rows N (the generator's large table of N rows in place of the ZIP table),
--raw (the raw records, not the table as displayed), --keep FOLDER (the saved files kept there).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

import xclock as xc

TABLE = "VL0200Z1"
WINDOW = "Tarvo02"
# A pause after the open, so the save's keys are not typed while the grid still settles.
FILE_DIALOG_KEPT_S = 4


def middle(screen, window):
    """A band across the middle of a window: the dialogs and message boxes stand over it."""
    def where():
        w = screen.find_window(window)
        g = screen.geometry(w) if w else None
        return xc.Rect(g.x + g.w // 2 - 150, g.y + g.h // 2 - 30, 300, 60) if g else None
    return where


def renamed_ms(path, wall_t0):
    """Ms after the key (wall clock) of the file's last change of name, None if missing."""
    try:
        return os.stat(path).st_ctime_ns / 1e6 - wall_t0
    except FileNotFoundError:
        return None


def time_save(screen, path, messages):
    """One Save As to `path`: (Waits, file in place, first message drawn) in ms from Enter;
    `messages` boxes are closed after it."""
    main, table = screen.focused()
    screen.menu("alt+f", "the File menu")
    screen.key("a")  # Save As...
    screen.wait_focused("the Save As dialog", "Save As")
    screen.type_text(path)
    screen.watch({}, xc.now_ms(), quiet_ms=500, timeout_ms=5000)  # the completer settled
    band = middle(screen, WINDOW)
    screen.drain()
    wall_t0 = time.time_ns() / 1e6
    frames, waits = screen.asked_after_key("Return", {"middle": band}, quiet_ms=1500,
                                           timeout_ms=120000)
    shown = xc.reached_ms(frames["middle"])
    in_place = renamed_ms(path, wall_t0)
    # Each message box is a window of its own, named as the program, that takes the focus.
    boxes = [main]
    for box in range(messages):
        boxes.append(screen.wait_focused(f"message box {box + 1} of {messages} after the save",
                                         WINDOW, other_than=boxes, exact=True))
        screen.key("Return")
    screen.wait_until(f"{table!r} back", lambda: screen.focused() == (main, table))
    return waits, in_place, shown


def sqlite_csv_ms(source, target, table):
    t = xc.now_ms()
    with open(target, "wb") as out:
        subprocess.run(["sqlite3", "-readonly", "-csv", source, f"select * from {table}"],
                       check=True, stdout=out)
    return xc.now_ms() - t


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(xc.HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--formats", default="txt,mdb,dbf,htm,xml")
    parser.add_argument("--bus", choices=("on", "off"), default="on")
    parser.add_argument("--program", default=None)
    parser.add_argument("--table", default=TABLE)
    parser.add_argument("--rows", type=int, default=1000)
    parser.add_argument("--raw", action="store_true")
    parser.add_argument("--keep", default=None)
    args = parser.parse_args()
    # The save's style is the display preference "Format" (0: raw records).
    settings = "[Prefs]\nFormat=0\n" if args.raw else None
    screen = xc.Screen(bus=args.bus == "on")
    install = xc.Install(args.build, large_rows=args.rows, program=args.program)
    out = tempfile.mkdtemp(prefix="xclock-save-")
    source = os.path.join(install.drive, "Data", "Sector00", args.table + ".mdb")
    try:
        for ext in args.formats.split(","):
            # The HTML save tells "Finished Saving!", then "Done".
            messages = 2 if ext == "htm" else 1
            results = []
            for run in range(args.runs):
                target = os.path.join(out, f"saved{run}.{ext}")
                # Each save is the first of a program just started with the table opened.
                program = xc.started(screen, install.program, install.drive,
                                     settings=settings)
                try:
                    xc.time_open(screen,
                                 os.path.relpath(source, os.path.join(install.drive, "Data")))
                    time.sleep(FILE_DIALOG_KEPT_S)
                    load = xc.load_average()
                    waits, in_place, shown = time_save(screen, target, messages)
                finally:
                    program.close()
                csv = sqlite_csv_ms(source, os.path.join(out, "theirs.csv"), args.table)
                if None in (in_place, shown):
                    print(f".{ext} run {run + 1}: load {load:.2f}: not seen ({in_place}, "
                          f"{shown})", flush=True)
                    continue
                longest = waits.longest() if waits else None
                results.append((in_place, shown, csv, longest))
                print(f".{ext} run {run + 1}: load {load:.2f}: {waits}, file in place "
                      f"{in_place:.0f} ms, message drawn {shown:.0f} ms; sqlite3 -csv "
                      f"{csv:.0f} ms ({shown / csv:.2f}x)", flush=True)
            if results:
                med = [statistics.median(r[i] for r in results) for i in range(3)]
                waited = [r[3] for r in results if r[3] is not None]
                print(f".{ext} median: file in place {med[0]:.0f} ms, message drawn "
                      f"{med[1]:.0f} ms beside sqlite3 -csv {med[2]:.0f} ms "
                      f"({med[1] / med[2]:.2f}x); the window's longest wait "
                      f"{xc.ms(max(waited) if waited else None)} ms at most, "
                      f"{xc.ms(statistics.median(waited) if waited else None)} ms median; "
                      f"load {xc.load_average():.2f}", flush=True)
    finally:
        install.remove()
        if args.keep:
            shutil.copytree(out, args.keep, dirs_exist_ok=True)
        shutil.rmtree(out, ignore_errors=True)
        screen.close()


if __name__ == "__main__":
    main()
