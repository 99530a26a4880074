#!/usr/bin/python3
"""Prints the cells of a written file as JSON rows, read by a reader independent of ours.

usage: read_back.py FORMAT FILE
  dbf    dbfread             xls   xlrd            sheet  Gnumeric's ssconvert (to CSV)
  csv    Python's csv        db    the sqlite3 program (the file's one table)
  xml    xmllint, then the persisted rowset form read by its namespaces: the fields (name,
         data type, size, nullability) and the rows' attributes in the schema's order
  html   xmllint's HTML parser, then the table's cells (the heading row left out)
A cell is null (empty), a number or a text. A file the reader refuses fails the script.
"""
import csv
import html.parser
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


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


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [[cell if cell != "" else None for cell in row] for row in csv.reader(f)]


def read_sheet(path):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "out.csv")
        subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", path, out],
                       check=True, capture_output=True)
        return {"rows": csv_rows(out)}


def read_csv(path):
    return {"rows": csv_rows(path)}


def sqlite(path, query):
    out = subprocess.run(["sqlite3", "-readonly", "-json", path, query], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out) if out.strip() else []


def read_db(path):
    tables = sqlite(path, "select name from sqlite_master where type = 'table'")
    if len(tables) != 1:
        sys.exit("expected one table, found %r" % tables)
    name = tables[0]["name"]
    rows = sqlite(path, 'select * from "%s"' % name.replace('"', '""'))
    return {"table": name, "rows": [list(row.values()) for row in rows]}


def lint(arguments):
    result = subprocess.run(["xmllint", "--noout"] + arguments, capture_output=True, text=True)
    if result.returncode != 0 or result.stderr:
        sys.exit("xmllint refused the file: " + result.stderr)


ROWSET = {"s": "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882",
          "dt": "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882",
          "rs": "urn:schemas-microsoft-com:rowset", "z": "#RowsetSchema"}


def read_xml(path):
    lint([path])
    root = ElementTree.parse(path).getroot()
    if root.tag != "xml":
        sys.exit("the root is %r, not xml" % root.tag)
    rs = "{%s}" % ROWSET["rs"]
    dt = "{%s}" % ROWSET["dt"]
    fields = []
    for kind in root.findall("s:Schema/s:ElementType/s:AttributeType", ROWSET):
        datatype = kind.find("s:datatype", ROWSET)
        fields.append({"attribute": kind.get("name"), "name": kind.get(rs + "name", kind.get("name")),
                       "number": int(kind.get(rs + "number")),
                       "nullable": kind.get(rs + "nullable") == "true",
                       "type": datatype.get(dt + "type"), "dbtype": datatype.get(rs + "dbtype"),
                       "size": int(datatype.get(dt + "maxLength")),
                       "precision": datatype.get(rs + "precision"),
                       "scale": datatype.get(rs + "scale")})
    rows = [[row.get(f["attribute"]) for f in fields]
            for row in root.findall("rs:data/z:row", ROWSET)]
    return {"fields": [f["name"] for f in fields], "schema": fields, "rows": rows}


class TableCells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"

    def handle_endtag(self, tag):
        if tag == "td":
            self.rows[-1].append(None if self.cell == "\xa0" else self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def read_html(path):
    lint(["--html", path])
    parser = TableCells()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    return {"rows": [row for row in parser.rows if row]}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    reader = {"dbf": read_dbf, "xls": read_xls, "sheet": read_sheet, "csv": read_csv,
              "db": read_db, "xml": read_xml, "html": read_html}[kind]
    print(json.dumps(reader(path)))


if __name__ == "__main__":
    main()
