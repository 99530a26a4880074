#!/usr/bin/env python3
"""Reads and works a program's controls through the accessibility bus, as a screen reader does.

usage: on_bus.py PID STEP...

Each STEP is one argument, its parts separated by "|":
  names|PATH                     the names of the children of the object at PATH
  act|PATH|ACTION                does the object's action of that name
  select|PATH                    selects the object in its parent's table (a list's row)
  cell|PATH|ROW|COLUMN|ACTION    does the action of a table's cell
  row|PATH|ROW                   the names of the cells of a table's row
  headings|PATH                  the names of a table's column headers
  unnamed|PATH                   the objects below PATH a reader reaches but cannot name (they
                                 take the focus or offer an action and have no name), as
                                 "role path" lines; the items of tables, trees and lists are
                                 named by their texts and not walked, nor a drop-down's list

PATH is "/"-separated "role:name" parts (role as the bus names it, "push button"; either part
may be empty for any; a "/" of a name is written "\\/"); each part is looked for below the
object the part before it found, first by breadth, never inside a table or tree it does not
name. Prints a JSON list with the result of each step (the names, or true). Exits 77 when the
bus cannot be reached, 1 with the reason on the first step that fails.
"""
import json
import re
import sys
import time

try:
    import pyatspi
except ImportError as error:
    print("no pyatspi: %s" % error)
    sys.exit(77)

# Roles whose children are made on request: their subtrees are walked only when named.
ON_DEMAND = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE}


class Failure(Exception):
    pass


def find_program(pid, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            program = desktop.getChildAtIndex(index)
            try:
                if program is not None and program.get_process_id() == pid:
                    return program
            except Exception:
                pass
        time.sleep(0.2)
    return None


def matches(node, part):
    role, _, name = part.partition(":")
    return (not role or node.getRoleName() == role) and (not name or node.name == name)


def below(node, part):
    queue = [node]
    while queue:
        current = queue.pop(0)
        if current is not node and matches(current, part):
            return current
        if current is not node and current.getRole() in ON_DEMAND:
            continue
        for index in range(current.childCount):
            child = current.getChildAtIndex(index)
            if child is not None:
                queue.append(child)
    return None


def at(program, path):
    node = program
    for part in re.split(r"(?<!\\)/", path):
        part = part.replace("\\/", "/")
        node = below(node, part)
        if node is None:
            raise Failure("no %r on the bus (path %r)" % (part, path))
    return node


def act(node, name):
    action = node.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if name not in names:
        raise Failure("%r offers %r, not %r" % (node.name, names, name))
    action.doAction(names.index(name))
    return True


# Roles whose items are named by their own texts; the walk for unnamed objects stops at them.
NAMED_BY_ITEMS = ON_DEMAND | {pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX}


def unnamed(node, path, found, depth=0):
    if depth > 80:
        return found
    role = node.getRole()
    state = node.getState()
    # A menu's items are reached only with the menu open.
    if role == pyatspi.ROLE_MENU_ITEM and not state.contains(pyatspi.STATE_VISIBLE):
        return found
    try:
        acts = node.queryAction().nActions > 0
    except NotImplementedError:
        acts = False
    if (state.contains(pyatspi.STATE_FOCUSABLE) or acts) and not (node.name or "").strip():
        found.append("%s %s" % (node.getRoleName(), path))
    if role in NAMED_BY_ITEMS:
        return found
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        # A drop-down's list is the box's own part; the text of an editable one is not.
        if role == pyatspi.ROLE_COMBO_BOX and child.getRole() in NAMED_BY_ITEMS:
            continue
        unnamed(child, "%s/%s:%s" % (path, child.getRoleName(), child.name), found, depth + 1)
    return found


def run(program, step):
    kind, *args = step.split("|")
    if kind == "names":
        node = at(program, args[0])
        return [node.getChildAtIndex(index).name for index in range(node.childCount)]
    if kind == "act":
        return act(at(program, args[0]), args[1])
    if kind == "select":
        node = at(program, args[0])
        return node.parent.queryTable().addRowSelection(node.getIndexInParent())
    if kind == "row":
        table = at(program, args[0]).queryTable()
        row = int(args[1])
        return [table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
    if kind == "headings":
        table = at(program, args[0]).queryTable()
        return [table.getColumnHeader(column).name for column in range(table.nColumns)]
    if kind == "cell":
        table = at(program, args[0]).queryTable()
        return act(table.getAccessibleAt(int(args[1]), int(args[2])), args[3])
    if kind == "unnamed":
        return unnamed(at(program, args[0]), args[0], [])
    raise Failure("unknown step %r" % step)


def reach_program(pid):
    """The program's object on the bus, or None with the exit code that says why not."""
    try:
        pyatspi.Registry.getDesktop(0).childCount
    except Exception as error:
        print("the accessibility bus is not there: %s" % error)
        return None, 77
    program = find_program(pid, 30)
    if program is None:
        print("process %d is not on the accessibility bus" % pid)
        return None, 1
    return program, 0


def main():
    program, code = reach_program(int(sys.argv[1]))
    if program is None:
        return code
    results = []
    for step in sys.argv[2:]:
        try:
            results.append(run(program, step))
        except Failure as failure:
            print("%s: %s" % (step, failure))
            return 1
    print(json.dumps(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
