"""Finds a control of a running program through the accessibility bus, as a screen
reader would, and prints what it found.

    accessible_control.py PID ROLE NAME [press | text VALUE | value NUMBER | focus | checked]

ROLE is the name the bus gives the role ("push button", "list item"). Exits 0 when
the program with process id PID shows such a control, 1 when it does not within
20 seconds (the program registers with the bus a moment after its window shows).
With an action, the control must be on the screen (hidden windows keep their
controls):
    press         carries out its first action, Press
    text VALUE    replaces its text ("\\n" in VALUE starts a new line)
    value NUMBER  sets its value (spin boxes, sliders)
    focus         gives it the keyboard focus
    checked       exits 0 when it is checked, 2 when it is not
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


def act(control, action, argument):
    if action == "press":
        control.queryAction().doAction(0)
    elif action == "text":
        control.queryEditableText().setTextContents(argument.replace("\\n", "\n"))
    elif action == "value":
        control.queryValue().currentValue = float(argument)
    elif action == "focus":
        control.queryComponent().grabFocus()
    elif action == "checked":
        return 0 if control.getState().contains(pyatspi.STATE_CHECKED) else 2
    elif action is not None:
        print(f"unknown action {action}")
        return 1
    return 0


def main():
    pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    action = sys.argv[4] if len(sys.argv) > 4 else None
    argument = sys.argv[5] if len(sys.argv) > 5 else None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        control = find(pid, role, name, action is not None)
        if control is not None:
            print(f"found {role} '{name}' in {control.parent.getRoleName()} '{control.parent.name}'")
            return act(control, action, argument)
        time.sleep(0.2)
    application = program(pid)
    print(f"no {role} named '{name}'" + ("" if application else f": no program {pid} on the bus"))
    return 1


sys.exit(main())
