"""Reads the main window of kobalnch through the accessibility bus, as a screen reader does.

Usage: accessible_tree.py APPLICATION_NAME PROGRAM_PID [dump]
Checks that every control a user operates has a role and a name and every picture a
description, that the panels read as panels (not as windows), that the Drive selector's text is
the volume of the program's folder, and that Tab moves the focus through the main window in its
tab order (the keys are sent with xdotool), the file list telling that nothing is selected until
a key selects a game; then opens Help, About and checks the box and its OK button.
Exits 1 with a message on the first difference.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

OPERABLE = {"push button", "check box", "radio button", "list", "combo box", "text",
            "menu item", "menu", "dialog"}

# The main window's controls, each as (role, name), in the tab order; the walk ends where it
# began.
TAB_ORDER = [
    ("combo box", "Drive"),
    ("list", "Game files"),
    ("push button", "Run Ko-Ba!"),
    ("radio button", "No CD Emulation"),
    ("text", "Command:"),
    ("check box", "Sound Emulation?"),
    ("check box", "Eagle Graphism?"),
    ("check box", "Set Breakpoint?"),
    ("radio button", "Video 2"),
    ("list", "Folders"),
]

EXPECTED = TAB_ORDER + [
    ("panel", "CD Emulation Options"),
    ("panel", "Options"),
    ("panel", "Prefered Video Modes:"),
    ("radio button", "ISO Emulation"),
    ("radio button", "CD Emulation"),
] + [("radio button", "Video %d" % n) for n in range(5)] + [
    ("menu item", "File"), ("menu item", "Help"),
]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


PROGRAM_PID = 0


def program_alive():
    try:
        os.kill(PROGRAM_PID, 0)
    except ProcessLookupError:
        fail("the program ended while it was read")
    return True


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while program_alive() and time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("no " + what + " on the accessibility bus")


def application(name):
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.childCount > 0:
                return app
        return None
    return wait_for("application " + name, find)


def window(app, role, name):
    def find():
        for child in app:
            if child is not None and child.getRoleName() == role and child.name == name:
                return child
        return None
    return wait_for("%s %r" % (role, name), find)


def shown_menu_item(app, name):
    for top in app:
        if top is None:
            continue
        for node in walk(top):
            if node.getRoleName() == "menu item" and node.name == name and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                return node
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None and child.getRoleName() != "list item":
            yield from walk(child)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def check_names(top):
    seen = set()
    for node in walk(top):
        role = node.getRoleName()
        if role in ("", "unknown", "invalid"):
            fail("%r has no role, below %s" % (node.name, describe(node.parent)))
        seen.add((role, node.name))
        if role in OPERABLE and not node.name:
            fail("a %s without a name, below %s" % (role, describe(node.parent)))
        if role == "image":
            if not node.name or len(node.description) < 10:
                fail("the picture %r has no description" % node.name)
    return seen


def focused(top):
    for node in walk(top):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    # A list that has the focus shows it on its current line.
    for node in walk(top):
        for child in node:
            if child is not None and child.getRoleName() == "list item" and \
                    child.getState().contains(pyatspi.STATE_FOCUSED):
                return node
    return None


def find(top, role, name):
    for node in walk(top):
        if (node.getRoleName(), node.name) == (role, name):
            return node
    fail("no %s %r" % (role, name))


def check_drive(top):
    """The Drive selector's text names the volume that holds the program's folder."""
    folder = os.readlink("/proc/%d/cwd" % PROGRAM_PID)
    volume = folder
    while not os.path.ismount(volume):
        volume = os.path.dirname(volume)
    drive = find(top, "combo box", "Drive")
    try:
        text = drive.queryText().getText(0, -1)
    except NotImplementedError:
        fail("the Drive selector has no text")
    if not text.startswith(volume + ": "):
        fail("the Drive selector reads %r, not the volume %s of %s" % (text, volume, folder))
    lines = [item.name for list_ in drive if list_ is not None for item in list_
             if item is not None]
    if text not in lines:
        fail("the Drive selector's list of lines does not hold %r: %s" % (text, lines))
    return text


def lines_with(list_, state):
    return [item.name for item in list_ if item is not None and item.getState().contains(state)]


def check_nothing_selected(top):
    """The file list has the focus itself, no line has it, and it says nothing is selected."""
    files = find(top, "list", "Game files")
    for state, what in ((pyatspi.STATE_FOCUSED, "focused"), (pyatspi.STATE_SELECTED, "selected")):
        if lines_with(files, state):
            fail("with nothing selected, the file list's lines %s are %s" %
                 (lines_with(files, state), what))
    if not files.description.startswith("No game is selected. "):
        fail("the file list does not say that nothing is selected: %r" % files.description)


def wait_for_selected(top, name):
    deadline = time.monotonic() + 20
    files = find(top, "list", "Game files")
    while program_alive() and time.monotonic() < deadline:
        if lines_with(files, pyatspi.STATE_SELECTED) == [name] and \
                lines_with(files, pyatspi.STATE_FOCUSED) == [name] and \
                not files.description.startswith("No game"):
            return
        time.sleep(0.1)
    fail("after Down the file list's selected lines are %s, focused %s, its description %r" %
         (lines_with(files, pyatspi.STATE_SELECTED), lines_with(files, pyatspi.STATE_FOCUSED),
          files.description))


class FocusEvents:
    """The controls and lines the screen reader is told have taken the focus, in order."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self._note, "object:state-changed:focused")

    def _note(self, event):
        if event.detail1 == 1 and event.source is not None:
            self.seen.append((event.source.getRoleName(), event.source.name))

    def wait_for(self, expected, after):
        """Waits for the event of `expected`; gives the events before it, since the last wait."""
        deadline = time.monotonic() + 20
        context = GLib.MainContext.default()
        while program_alive() and time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if expected in self.seen:
                before = self.seen[:self.seen.index(expected)]
                self.seen = self.seen[self.seen.index(expected) + 1:]
                return before
            time.sleep(0.05)
        fail("after %s the screen reader was not told of the focus on %s %r; it was told of %s" %
             (after, *expected, self.seen))


class PopupMenus:
    """Counts the popup menus the screen reader is told have been hidden."""

    def __init__(self):
        self.hidden = 0
        pyatspi.Registry.registerEventListener(self._note, "object:state-changed:showing")

    def _note(self, event):
        if event.detail1 == 0 and event.source is not None and \
                event.source.getRoleName() == "popup menu":
            self.hidden += 1


def open_help_menu(app, menus):
    """Alt+H, until the Help menu stays open; gives its item About.

    With the accessibility bus on, the toolkit holds each key for the bus's answer but acts on a
    chord's shortcut at once: Alt+H typed in one go by a machine can arrive as H (the menu opens)
    and then Alt (the menu closes). A person holds Alt long before H. A menu so closed is told as
    hidden, and the chord is typed again.
    """
    context = GLib.MainContext.default()
    for _ in range(5):
        hidden = menus.hidden
        press("alt+h")
        deadline = time.monotonic() + 20
        while program_alive() and time.monotonic() < deadline:
            while context.iteration(False):
                pass
            about = shown_menu_item(app, "About")
            if about is not None:
                return about
            if menus.hidden > hidden:
                print("menu: the Help menu closed at once after Alt+H; typed again")
                break
            time.sleep(0.1)
        else:
            fail("no menu item 'About' shown after Alt+H on the accessibility bus")
    fail("the Help menu closed at once after each of 5 Alt+H")


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def wait_for_focus(top, expected, after):
    deadline = time.monotonic() + 20
    now = None
    while program_alive() and time.monotonic() < deadline:
        now = focused(top)
        if now is not None and (now.getRoleName(), now.name) == expected:
            return
        time.sleep(0.1)
    fail("after %s the focus is on %s, not %s %r" %
         (after, describe(now) if now is not None else "nothing", *expected))


def main():
    global PROGRAM_PID
    PROGRAM_PID = int(sys.argv[2])
    app = application(sys.argv[1])
    main_window = window(app, "frame", "Orvils Ko-ba! Front End")
    if len(sys.argv) > 3:
        for node in walk(main_window):
            print(describe(node), repr(node.description))
        return
    seen = check_names(main_window)
    for control in EXPECTED:
        if control not in seen:
            fail("no %s %r in the main window; it holds: %s" % (*control, sorted(seen)))
    pictures = [n for n in walk(main_window) if n.getRoleName() == "image"]
    if len(pictures) != 1:
        fail("the main window shows %d pictures, not its logo alone" % len(pictures))
    frames = [describe(n) for n in walk(main_window) if n.getRoleName() == "frame"]
    if frames != [describe(main_window)]:
        fail("frames (windows, to a screen reader) in the main window: %s" % frames[1:])
    print("names: every control of the main window has a role and a name; panels are panels")
    print("drive: the Drive selector reads %r" % check_drive(main_window))

    wait_for_focus(main_window, ("list", "Folders"), "the start")
    told = FocusEvents()
    menus = PopupMenus()
    for expected in TAB_ORDER:
        press("Tab")
        wait_for_focus(main_window, expected, "Tab")
        if expected == ("list", "Game files"):
            check_nothing_selected(main_window)
    # What the screen reader was told from the Drive selector to the Run button: the focus on the
    # file list, and nothing of its lines, none being selected.
    told.wait_for(("combo box", "Drive"), "Tab")
    between = told.wait_for(("push button", "Run Ko-Ba!"), "Tab")
    if between != [("list", "Game files")]:
        fail("with nothing selected, Tab into the file list told the screen reader of the "
             "focus on %s, not on the list alone" % between)
    print("focus: Tab walks the tab order; the file list says that nothing is selected")
    for key in ("Tab", "Tab", "Down"):
        press(key)
    wait_for_selected(main_window, "alpha.pce")
    print("file list: Down selects the first game, and the note is gone")
    for key in ("shift+Tab", "shift+Tab"):
        press(key)
    wait_for_focus(main_window, ("list", "Folders"), "shift+Tab back")

    # The key for About once the Help menu is open: sent before, it would go to the window.
    open_help_menu(app, menus)
    press("a")
    about = window(app, "dialog", "About")
    check_names(about)
    if ("push button", "OK") not in {(n.getRoleName(), n.name) for n in walk(about)}:
        fail("no OK button in the About box")
    if not [n for n in walk(about) if n.getRoleName() == "image"]:
        fail("no banner picture in the About box")
    wait_for_focus(about, ("push button", "OK"), "Help, About")
    press("Return")
    wait_for_focus(main_window, ("list", "Folders"), "OK in the About box")
    print("About box: named, OK focused, Enter closes it")


if __name__ == "__main__":
    main()
