"""Reads the main window of kobalnch through the accessibility bus, as a screen reader does.

Usage: accessible_tree.py APPLICATION_NAME PROGRAM_PID [dump]
Checks that every control a user operates has a role and a name and every picture a
description, and that Tab moves the focus through the main window in its tab order (the Tab
presses are sent with xdotool); then opens Help, About and checks the box and its OK button.
Exits 1 with a message on the first difference.
"""
import os
import subprocess
import sys
import time

import pyatspi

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
    print("names: every control of the main window has a role and a name")

    wait_for_focus(main_window, ("list", "Folders"), "the start")
    for expected in TAB_ORDER:
        press("Tab")
        wait_for_focus(main_window, expected, "Tab")
    print("focus: Tab walks the tab order")

    press("alt+h")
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
