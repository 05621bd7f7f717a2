"""Finds a control of a running program through the accessibility bus, as a screen
reader would, and prints what it found.

    accessible_control.py PID ROLE NAME [press]

ROLE is the name the bus gives the role ("push button", "list item"). Exits 0 when
the program with process id PID shows such a control, 1 when it does not within
20 seconds (the program registers with the bus a moment after its window shows).
With "press", the control must be on the screen (hidden windows keep their
controls) and its first action, Press, is carried out.
"""

import sys
import time

import pyatspi


def program(pid):
    for application in pyatspi.Registry.getDesktop(0):
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except Exception:
            # A program that ended while the desktop was being read.
            continue
    return None


def find(pid, role, name, showing):
    application = program(pid)
    if application is None:
        return None

    def matches(control):
        if control.getRoleName() != role or control.name != name:
            return False
        return not showing or control.getState().contains(pyatspi.STATE_SHOWING)

    return pyatspi.findDescendant(application, matches)


def main():
    pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    press = len(sys.argv) > 4 and sys.argv[4] == "press"
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        control = find(pid, role, name, press)
        if control is not None:
            print(f"found {role} '{name}' in {control.parent.getRoleName()} '{control.parent.name}'")
            if press:
                control.queryAction().doAction(0)
            return 0
        time.sleep(0.2)
    application = program(pid)
    print(f"no {role} named '{name}'" + ("" if application else f": no program {pid} on the bus"))
    return 1


sys.exit(main())
