"""Finds a control of a running program through the accessibility bus, as a screen
reader would, and prints what it found.

    accessible_control.py PID ROLE NAME [press | text VALUE | value NUMBER | focus | checked
                                         | selected | extents]

ROLE is the name the bus gives the role ("push button", "list item"), or "*" for any.
NAME is the control's name or the name of a label of it.
NAME may be "WINDOW//NAME": the control inside the window (or any control) named
WINDOW (windows before any other control, the active one first), for names that
several windows use ("OK"). Exits 0 when
the program with process id PID shows such a control, 1 when it does not within
20 seconds (the program registers with the bus a moment after its window shows).
With an action, the control must be on the screen (hidden windows keep their
controls):
    press         carries out its first action, Press
    click         clicks its middle with the mouse, for controls whose action opens a
                  modal dialog (an action's call returns only when its work is done)
    text VALUE    replaces its text ("\\n" in VALUE starts a new line)
    value NUMBER  sets its value (spin boxes, sliders)
    focus         gives it the keyboard focus
    checked       exits 0 when it is checked, 2 when it is not
    selected      exits 0 when it is selected, 2 when it is not
    extents       prints where it is on the screen: x y width height
    find          only finds it
"""

import os
import subprocess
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


def answers(control, action):
    """Whether the control offers what the action needs: a label named after its box
    does not."""
    try:
        if action == "text":
            control.queryEditableText()
        elif action == "value":
            control.queryValue()
        return True
    except NotImplementedError:
        return False


def labels(control):
    """The names of the controls that label it: a drop-down list's own name is its
    current entry, the caption beside it says which list it is."""
    names = []
    for relation in control.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def find(pid, role, name, showing, action=None):
    application = program(pid)
    if application is None:
        return None
    scopes = [application]
    if "//" in name:
        window, name = name.split("//", 1)

        def is_scope(control):
            return control.name == window and control.getState().contains(pyatspi.STATE_SHOWING)

        # A window first: a control inside it may carry the window's name too. Several
        # windows may share a name (the editor and its questions are all "Lumigraf"):
        # each is looked in, the active one first, as a modal question is the window
        # one answers.
        scopes = [w for w in application if w is not None and is_scope(w)]
        scopes.sort(key=lambda w: not w.getState().contains(pyatspi.STATE_ACTIVE))
        if not scopes:
            scopes = [pyatspi.findDescendant(application, is_scope)]
        if scopes[0] is None:
            return None

    def matches(control):
        if role != "*" and control.getRoleName() != role:
            return False
        if control.name != name and name not in labels(control):
            return False
        if not answers(control, action):
            return False
        return not showing or control.getState().contains(pyatspi.STATE_SHOWING)

    for scope in scopes:
        control = pyatspi.findDescendant(scope, matches)
        if control is not None:
            return control
    return None


def show_controls(control, depth):
    """Lists the controls on the screen, to see what a test could not find."""
    for child in control:
        if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
            print(f"{'  ' * depth}{child.getRoleName()} '{child.name}'", file=sys.stderr)
            show_controls(child, depth + 1)


def act(control, action, argument):
    if action == "press":
        control.queryAction().doAction(0)
    elif action == "click":
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "1"], check=True)
    elif action == "text":
        control.queryEditableText().setTextContents(argument.replace("\\n", "\n"))
    elif action == "value":
        control.queryValue().currentValue = float(argument)
    elif action == "focus":
        control.queryComponent().grabFocus()
    elif action == "extents":
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif action == "checked":
        return 0 if control.getState().contains(pyatspi.STATE_CHECKED) else 2
    elif action == "selected":
        return 0 if control.getState().contains(pyatspi.STATE_SELECTED) else 2
    elif action not in (None, "find"):
        print(f"unknown action {action}")
        return 1
    return 0


def main():
    pid, role, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    action = sys.argv[4] if len(sys.argv) > 4 else None
    argument = sys.argv[5] if len(sys.argv) > 5 else None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        control = find(pid, role, name, action is not None, action)
        if control is not None:
            print(f"found {role} '{name}' in {control.parent.getRoleName()} '{control.parent.name}'")
            return act(control, action, argument)
        time.sleep(0.2)
    application = program(pid)
    print(f"no {role} named '{name}'" + ("" if application else f": no program {pid} on the bus"))
    if application is not None and os.environ.get("LUMIGRAF_SHOW_CONTROLS"):
        show_controls(application, 0)
    return 1


sys.exit(main())
