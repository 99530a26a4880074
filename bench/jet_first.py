#!/usr/bin/env python3
"""A Jet table's first copy by the helper, beside mdb-export of that table: a helper that copies
the whole file before answering (an older build's, `--old`) to its end, and this build's helper,
asked for the table first, to its line saying the table is copied (and to its end). The three
are run in turn, `--runs` times, each with the load average before it.

    bench/jet_first.py --new build/tarvo02-jet --old OLD/tarvo02-jet FILE TABLE [TABLE ...]
"""

import argparse
import os
import subprocess
import tempfile
import time
import urllib.parse


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def ms_since(t0):
    return (time.perf_counter() - t0) * 1000


def mdb_export(path, table):
    t0 = time.perf_counter()
    subprocess.run(["mdb-export", path, table], stdout=subprocess.DEVNULL, check=True)
    return ms_since(t0)


def helper(program, path, table, folder):
    """ms to the table's line (None for a helper that says none) and to the helper's end."""
    target = os.path.join(folder, "copy.db")
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(target + suffix):
            os.remove(target + suffix)
    name = urllib.parse.quote(table, safe="")
    t0 = time.perf_counter()
    p = subprocess.Popen([program, path, path, target], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    p.stdin.write((name + "\n").encode())
    p.stdin.close()
    ready = None
    for line in p.stdout:
        if ready is None and line.decode().strip() == "copied " + name:
            ready = ms_since(t0)
    p.wait()
    return ready, ms_since(t0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--new", required=True)
    parser.add_argument("--old", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("file")
    parser.add_argument("tables", nargs="+")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        for table in args.tables:
            for run in range(args.runs):
                before = load()
                export = mdb_export(args.file, table)
                _, old = helper(args.old, args.file, table, folder)
                ready, whole = helper(args.new, args.file, table, folder)
                print(f"{table} run {run + 1}: load {before:.2f}: mdb-export {export:.1f} ms; "
                      f"old helper (whole file) {old:.1f} ms ({old / export:.1f}x); new helper: "
                      f"table copied {ready:.1f} ms ({ready / export:.1f}x), whole file "
                      f"{whole:.1f} ms", flush=True)


if __name__ == "__main__":
    main()
