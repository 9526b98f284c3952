"""Reads the lists of the running client as a screen reader does, through the accessibility bus, and uses them as
a person who hears them would: clicks a member's row where the table says it is, and moves on with a key.

Prints what it finds wrong and exits with 1, also when the accessibility library is not installed."""

import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    print(f"the accessibility library for Python is not installed: {error}")
    sys.exit(1)

# Seconds for all the waits together, which the test waits for inside its own limit of a minute; no machine
# should need that long.
PATIENCE = 40
DEADLINE = time.monotonic() + PATIENCE
MEMBERS = ["Nickname", "Interests"]
PLACES = ["Location", "People"]
GROUPS = ["Groupname", "People"]
# Each list is named as its tab is titled.
NAMES = {"People": MEMBERS, "Places": PLACES, "Groups": GROUPS}

problems = []
events = []


def check(condition, what):
    if not condition:
        problems.append(what)
    return condition


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def eventually(condition):
    while True:
        pump()
        try:
            result = condition()
        except Exception:  # the tree may change while it is read
            result = None
        if result or time.monotonic() > DEADLINE:
            return result
        time.sleep(0.02)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "korvo":
            return app
    return None


def tables(node):
    if node.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST) and "Table" in pyatspi.listInterfaces(node):
        yield node
        return
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from tables(child)


def titles(table):
    return [table.getChildAtIndex(column).name for column in range(table.queryTable().nColumns)]


def all_titles():
    app = application()
    return [titles(table) for table in tables(app)] if app else "no application"


def table_titled(columns):
    app = application()
    return app and next((table for table in tables(app) if titles(table) == columns), None)


def holds(table, wanted_rows):
    texts = rows(table)
    return all(any(row[:len(wanted)] == wanted for row in texts) for wanted in wanted_rows)


def table_holding(columns, wanted_rows):
    """The table with those titles, once it has rows that begin with those texts."""
    def found():
        table = table_titled(columns)
        return table if table and holds(table, wanted_rows) else None
    return eventually(found)


def rows(table):
    """Each row's texts, read cell by cell."""
    grid = table.queryTable()
    return [[grid.getAccessibleAt(row, column).name for column in range(grid.nColumns)]
            for row in range(grid.nRows)]


def check_table(table, columns):
    """The titles come first among the children, then the cells row by row, and each is found both ways."""
    grid = table.queryTable()
    check(grid.nColumns == len(columns), f"{columns}: {grid.nColumns} columns")
    check(table.childCount == (grid.nRows + 1) * grid.nColumns, f"{columns}: {table.childCount} children")
    for column, title in enumerate(columns):
        header = table.getChildAtIndex(column)
        check(header.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER, f"{title}: role {header.getRoleName()}")
        check(grid.getColumnDescription(column) == title, f"{title}: {grid.getColumnDescription(column)!r}")
    texts = rows(table)
    for row in range(grid.nRows):
        for column in range(grid.nColumns):
            cell = grid.getAccessibleAt(row, column)
            index = grid.getIndexAt(row, column)
            check(cell.getRole() == pyatspi.ROLE_TABLE_CELL, f"{texts[row]}: role {cell.getRoleName()}")
            check(index == (row + 1) * grid.nColumns + column, f"{texts[row]}, {column}: index {index}")
            check((grid.getRowAtIndex(index), grid.getColumnAtIndex(index)) == (row, column),
                  f"{texts[row]}, {column}: at {index} is {grid.getRowAtIndex(index)}")
            # A count may change while the table is read, so the child is compared with the cell as it is now.
            check(table.getChildAtIndex(index).name == cell.name, f"{texts[row]}: child {index}")
            check(grid.getColumnHeader(column).name == columns[column], f"{texts[row]}: header {column}")
    return texts


def page_tabs(node):
    if node.getRole() == pyatspi.ROLE_PAGE_TAB:
        yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from page_tabs(child)


def check_names(tables_by_name):
    """Each list's table says which list it is, and so does each tab, even one that shows only a picture."""
    for name, table in tables_by_name.items():
        check(table.name == name, f"{name}: the table is named {table.name!r}")
    # The tab bars may still change as the page settles, and a tab that goes while it is read ends the walk.
    tabs = []

    def all_named():
        tabs[:] = [tab.name for tab in page_tabs(application())]
        return all(tab.strip() for tab in tabs) and all(any(tab.endswith(name) for tab in tabs)
                                                         for name in tables_by_name)

    eventually(all_named)
    check(all(tab.strip() for tab in tabs), f"tabs named {tabs}")
    for name in tables_by_name:
        check(any(tab.endswith(name) for tab in tabs), f"no tab named {name} among {tabs}")


def click(box, x, y):
    subprocess.run(["xdotool", "mousemove", str(box.x + x), str(box.y + y), "click", "1"], check=True)


def has_states(cell, *states):
    have = cell.getState()
    return all(have.contains(state) for state in states)


def told(kind, name, detail=None):
    """Whether an event of that kind came from the cell of that name."""
    return any(event[0] == kind and event[1] == name and detail in (None, event[2]) for event in events)


def check_chosen(table, name):
    """The row of that name alone is selected, has the focus, and said so."""
    grid = table.queryTable()
    row = next(row for row, texts in enumerate(rows(table)) if texts[0] == name)
    cell = grid.getAccessibleAt(row, 0)
    chosen = eventually(lambda: list(grid.getSelectedRows()) == [row] and grid.isRowSelected(row)
                        and has_states(cell, pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED)
                        and told("object:state-changed:selected", name, 1) and told("focus:", name))
    check(chosen, f"{name}: selected rows {list(grid.getSelectedRows())}, states "
                  f"{[pyatspi.stateToString(state) for state in cell.getState().getStates()]}, told {events}")
    return row


def record(event):
    try:
        events.append((event.type, event.source.name, event.detail1))
    except Exception:  # a cell that has gone
        pass


def main():
    for kind in ("object:state-changed:selected", "focus:"):
        pyatspi.Registry.registerEventListener(record, kind)

    members = table_holding(MEMBERS, [["Ada"], ["Guide"]])
    if not check(members, f"no table of members Ada and Guide among {all_titles()}"):
        return
    names = check_table(members, MEMBERS)
    found = {"People": members}
    for name, wanted in (("Places", [["Room"]]), ("Groups", [["Public"], ["Readers"]])):
        table = table_holding(NAMES[name], wanted)
        if check(table, f"no table {NAMES[name]} with {wanted}"):
            check_table(table, NAMES[name])
            found[name] = table
    check_names(found)

    # Where the table says the first member's name is, once the window is laid out, a click selects that member.
    first = names[0][0]
    cell = members.queryTable().getAccessibleAt(0, 0).queryComponent()
    def laid_out():
        box = cell.getExtents(pyatspi.DESKTOP_COORDS)
        return box if box.width > 0 else None
    place = eventually(laid_out)
    if not check(place, f"{first}: no place on the screen"):
        return
    click(place, place.width // 2, place.height // 2)
    check_chosen(members, first)

    # The next key moves the selection and the focus on, and the row that had them says that it has lost them.
    del events[:]
    subprocess.run(["xdotool", "key", "Down"], check=True)
    check_chosen(members, names[1][0])
    check(eventually(lambda: told("object:state-changed:selected", first, 0)), f"{first}: told {events}")

    # A click on the empty space below the rows clears the selection, and the row that had it hears so at once.
    del events[:]
    box = members.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click(box, 5, box.height - 5)
    second = names[1][0]
    check(eventually(lambda: not list(members.queryTable().getSelectedRows())
                     and told("object:state-changed:selected", second, 0)),
          f"{second}: selected rows {list(members.queryTable().getSelectedRows())}, told {events}")


main()
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
