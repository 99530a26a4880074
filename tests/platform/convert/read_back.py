#!/usr/bin/python3
"""Prints the cells of a written file as JSON rows, read by a reader independent of ours.

usage: read_back.py FORMAT FILE   (FORMAT: dbf, xls, sheet; sheet goes through Gnumeric)
A cell is null (empty), a number or a text.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile


def read_dbf(path):
    import dbfread
    table = dbfread.DBF(path, char_decode_errors="strict")
    fields = [f.name for f in table.fields]
    rows = []
    for record in table:
        row = []
        for name in fields:
            value = record[name]
            if hasattr(value, "isoformat"):
                value = value.isoformat()
            elif isinstance(value, str) and value == "":
                value = None
            row.append(value)
        rows.append(row)
    return {"fields": fields, "encoding": table.encoding, "rows": rows}


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            row.append(None if cell.ctype == xlrd.XL_CELL_EMPTY else cell.value)
        rows.append(row)
    return {"sheet": sheet.name, "rows": rows}


def read_sheet(path):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.csv")
        subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", path, out],
                       check=True, capture_output=True)
        with open(out, newline="", encoding="utf-8") as f:
            rows = [[cell if cell != "" else None for cell in row] for row in csv.reader(f)]
    return {"rows": rows}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    reader = {"dbf": read_dbf, "xls": read_xls, "sheet": read_sheet}[kind]
    print(json.dumps(reader(path)))


if __name__ == "__main__":
    main()
