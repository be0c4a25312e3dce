"""Reads the error report that the program shows, through the accessibility bus, as a screen
reader does: waits for the program's alert, prints the text of its labels (one per line), and
presses its OK button.

Usage: read_report.py APPLICATION_NAME PROGRAM_PID
Exits 1 with a message when no report comes or the program ends first.
"""
import os
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, pid, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            fail("the program ended while waiting for " + what)
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    fail("no " + what + " on the accessibility bus")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def main():
    name, pid = sys.argv[1], int(sys.argv[2])

    def report():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != name:
                continue
            for window in walk(app):
                if window.getRoleName() in ("alert", "dialog") and window.childCount > 0:
                    return window
        return None

    box = wait_for("error report", report, pid)
    labels = [n.name for n in walk(box) if n.getRoleName() == "label" and n.name]
    print("\n".join(labels))
    buttons = [n for n in walk(box) if n.getRoleName() == "push button" and n.name == "OK"]
    if not buttons:
        fail("the report has no OK button")
    action = buttons[0].queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            action.doAction(i)
            return
    fail("the OK button cannot be pressed")


main()
