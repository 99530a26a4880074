#!/usr/bin/env python3
"""Reads the tables a program shows on the accessibility bus, as a screen reader does.

usage: read_bus_tables.py PID ROWS

Prints a JSON list with one entry per table shown by the program with process id PID:
name, rowCount, headings (the column headers' names) and cells (the names of the cells of
the first ROWS rows). Exits 77 when the bus cannot be reached.
"""
import json
import os
import sys

try:
    import pyatspi
except ImportError as error:
    print("no pyatspi: %s" % error)
    sys.exit(77)

# The one way of finding the program on the bus, shared with the steps of on_bus.py.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from on_bus import reach_program  # noqa: E402

# Roles whose children are items a reader asks for on demand; their subtree is not walked.
ON_DEMAND = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST}


def tables_under(node, found, depth=0):
    if depth > 60:
        return
    role = node.getRole()
    if role == pyatspi.ROLE_TABLE:
        if node.getState().contains(pyatspi.STATE_SHOWING):
            found.append(node)
        return
    if role in ON_DEMAND:
        return
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            tables_under(child, found, depth + 1)


def read(node, rows):
    table = node.queryTable()
    columns = table.nColumns
    headings = []
    for column in range(columns):
        header = table.getColumnHeader(column)
        headings.append(header.name if header is not None else None)
    cells = []
    for row in range(min(rows, table.nRows)):
        cells.append([table.getAccessibleAt(row, column).name for column in range(columns)])
    return {"name": node.name, "rowCount": table.nRows, "headings": headings, "cells": cells}


def main():
    program, code = reach_program(int(sys.argv[1]))
    if program is None:
        return code
    rows = int(sys.argv[2])
    found = []
    tables_under(program, found)
    print(json.dumps([read(table, rows) for table in found]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
