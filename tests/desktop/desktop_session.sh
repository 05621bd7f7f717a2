#!/usr/bin/env bash
# Runs the desktop program as a user would, on a virtual screen: started with one
# picture, more pictures handed over by later starts (among them two names that
# differ only in letter case), the window photographed, rows clicked, the list
# scrolled with the wheel, the window dragged by its background, closed with its
# close button. A screen reader's view of the window is read over the accessibility
# bus of a session bus of the test's own. On the first start a fresh copy then goes
# the road of a batch, from Add Folder to the run's closing question.
#
#   desktop_session.sh [--window-manager openbox] [--starts N] PROGRAM SCREENSHOT.png PICTURE...
#
# With a window manager the manager places the window, and the session runs N times
# (fresh starts), since a wrong idea of where the window is shows only in some.
#
# Exits 0 when every step did what it should, 77 when the virtual screen's tools are
# missing, 1 with a message otherwise.
set -euo pipefail

# A session bus of our own, ended with the script: the accessibility bus is started
# on it when the program first asks, and nothing reaches the user's own desktop. The
# accessibility bus puts its socket in the runtime folder (else in ~/.cache, shared):
# one of our own keeps sessions that run side by side from taking each other's.
if [[ -z "${LUMIGRAF_OWN_SESSION_BUS:-}" ]] && command -v dbus-run-session >/dev/null; then
    export LUMIGRAF_OWN_SESSION_BUS=1
    bus_runtime=$(mktemp -d)
    chmod 700 "$bus_runtime"
    status=0
    XDG_RUNTIME_DIR=$bus_runtime dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$bus_runtime"
    exit "$status"
fi

window_manager=
starts=1
while [[ $# -gt 0 && $1 == --* ]]; do
    case $1 in
    --window-manager) window_manager=$2 ;;
    --starts) starts=$2 ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
program=$1
screenshot=$2
# The editor is photographed beside the main window: main.png, main-editor.png.
editor_screenshot=${screenshot%.png}-editor.png
design_screenshot=${screenshot%.png}-design.png
# The output dialog with the run's closing question: main-run.png.
run_screenshot=${screenshot%.png}-run.png
shift 2
pictures=()
for picture in "$@"; do
    pictures+=("$(realpath "$picture")")
done

for tool in Xvfb xdotool import compare convert identify exiftool dbus-run-session $window_manager; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
# The accessibility client comes with the system's Python, which a Python of the
# user's own may hide.
python=
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c "import pyatspi" 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [[ -z "$python" ]]; then
    echo "skipped: python3-pyatspi is not installed"
    exit 77
fi

work=$(mktemp -d)
# The program runs from a folder of its own, so that it starts with no Setup.ini and
# no other test's settings (a remembered logo, an output folder) reach it, and the
# library's "User" folder it makes stays out of the build. It reads the build's
# textures, patterns and help page.
build_bin=$(cd "$(dirname "$program")" && pwd)
cli=$build_bin/lumigraf-cli
mkdir "$work/app"
cp "$build_bin/$(basename "$program")" "$work/app/"
cp -r "$build_bin/Example" "$work/app/"
for folder in Texture pattern help; do
    ln -s "$build_bin/$folder" "$work/app/$folder"
done
program=$work/app/$(basename "$program")
xvfb_pid=
wm_pid=
program_pid=
finish() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    # LUMIGRAF_KEEP_WORK=DIR keeps the pictures the test took, to see why it failed.
    [[ -n "${LUMIGRAF_KEEP_WORK:-}" ]] && cp -r "$work" "$LUMIGRAF_KEEP_WORK"
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    [[ -s "$work/program.log" ]] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

# A screen of our own (white, so that the window's cut corners show), tried again
# when it does not answer, and a private place for the single-instance socket so that
# a copy the user is running is left alone.
start_screen() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -wr -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || return 1
    export DISPLAY=":$(cat "$work/display")"
    # Ready when a client gets an answer from it.
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    return 1
}
started=
for _ in 1 2 3; do
    if start_screen; then
        started=1
        break
    fi
done
[[ -n "$started" ]] || fail "the virtual screen did not start: $(tail -3 "$work/xvfb.log")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Qt offers its controls on the accessibility bus without waiting for a screen reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails naming
# WHAT when SECONDS pass first.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "waited ${seconds}s for $what"
        sleep 0.1
    done
}

if [[ -n "$window_manager" ]]; then
    # The manager's own settings, not the user's.
    export XDG_CONFIG_HOME="$work/config"
    "$window_manager" --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    wait_until 20 "$window_manager to start" test -e "$work/wm-ready"
fi

# Pictures made here: three plain ones, two whose names differ only in case, and a
# portrait photo stored sideways (EXIF Orientation 6). Nine rows in all: five more
# than the list shows, so that the wheel scrolls it five times before the end.
made=()
for name in one two three Apple apple; do
    convert -size 120x90 "plasma:" "$work/$name.jpg"
    made+=("$work/$name.jpg")
done
cp "$(dirname "$0")/../fixtures/exif/canon-all-fields.jpg" "$work/sideways.jpg"
made+=("$work/sideways.jpg")
pictures+=("${made[@]}")

# The main window is the program's only window of 842 x 528 pixels.
main_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Lumigraf$' 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 842x528'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
wait_for_main_window() {
    for _ in $(seq 150); do
        main_window && return 0
        sleep 0.1
    done
    return 1
}
# The list's rows, as the window shows them.
grab_list() {
    local window=$1 out=$2
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop 433x236+366+148 +repage "$out"
}
# The colour of a pixel of a picture, as "r,g,b".
pixel() {
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}
# Which rows of the list are painted selected (blue), as "0 1 0".
selected_rows() {
    local window=$1 row rows=""
    import -window "$window" "$work/rows.png"
    for row in 0 1 2; do
        if [[ $(pixel "$work/rows.png" $((366 + 425)) $((148 + 58 * row + 55))) == "50,50,250" ]]; then
            rows+="1 "
        else
            rows+="0 "
        fi
    done
    echo "${rows% }"
}
grab_preview() {
    import -window "$1" "$work/window.png"
    convert "$work/window.png" -crop 297x234+29+128 +repage "$2"
}
# differs A B [PIXELS]: more than PIXELS (1000) pixels differ.
differs() {
    local changed
    changed=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [[ "${changed%% *}" -gt ${3:-1000} ]]
}

list_differs_from() {
    grab_list "$window" "$work/list-now.png"
    differs "$1" "$work/list-now.png"
}
rows_are() {
    [[ $(selected_rows "$window") == "$1" ]]
}
# Whether the preview shows a picture taller than wide (the black around it trimmed).
preview_is_portrait() {
    grab_preview "$window" "$work/preview-now.png"
    local size
    size=$(convert "$work/preview-now.png" -bordercolor black -border 1 -fuzz 8% -trim -format '%w %h' info:)
    ((${size% *} < ${size#* }))
}
preview_is_landscape() { ! preview_is_portrait; }
preview_differs_from() {
    grab_preview "$window" "$work/preview-now.png"
    differs "$1" "$work/preview-now.png"
}
window_at() {
    local X Y WINDOW SCREEN WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ "$X,$Y" == "$1" ]]
}

session() {
"$program" "${pictures[0]}" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_main_window) || fail "the main window did not appear"
wait_until 20 "the first picture in the list, selected" rows_are "1 0 0"
grab_list "$window" "$work/list-one.png"

# Later starts hand their path over and end at once, without a window of their own.
for picture in "${pictures[@]:1}"; do
    timeout 10 "$program" "$picture" || fail "a second start did not end by itself"
done
timeout 10 "$program" || fail "a second start without a path did not end by itself"
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended"
[[ $(xdotool search --onlyvisible --name '^Lumigraf$' | wc -l) -ge 1 ]] || fail "no window"

wait_until 20 "the handed-over pictures in the list" list_differs_from "$work/list-one.png"
import -window "$window" "$screenshot"

# A screen reader finds the painted buttons and the list's rows by role and name.
accessible() {
    "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "$1" "$2" ||
        fail "no $1 named '$2' on the accessibility bus"
}
accessible "push button" "Add Files"
accessible "list item" "one.jpg"

# Where the window is, as the window manager (or the bare screen) has it. Everything
# below aims at the window from there.
local X Y WINDOW SCREEN WIDTH HEIGHT
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "start $1: the window is at $X,$Y"
import -window root "$work/screen.png"
if [[ -z "$window_manager" ]]; then
    # The window's real outline: the rounded region leaves its top-left corner out.
    [[ $(pixel "$work/screen.png" "$X" "$Y") == "255,255,255" ]] ||
        fail "the window's corner is not cut"
fi
[[ $(pixel "$work/screen.png" $((X + 20)) $((Y + 20))) != "255,255,255" ]] ||
    fail "the window is not on the screen"

# Click through the list: the first picture stays selected until another row is
# clicked; the preview follows; the Down key selects the next row.
rows_are "1 0 0" || fail "rows selected: $(selected_rows "$window")"
grab_preview "$window" "$work/preview-0.png"
xdotool mousemove --window "$window" $((366 + 300)) $((148 + 58 + 30)) click 1
wait_until 10 "a click on the second row to select it" rows_are "0 1 0"
wait_until 10 "the preview to follow the click" preview_differs_from "$work/preview-0.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Down
wait_until 10 "the Down key to select the third row" rows_are "0 0 1"

# The wheel over the list's lower right corner, a place that lies outside the list
# were the window at the screen's origin: nine rows, four shown, so five notches
# down each move the list (the fifth only if both Apple.jpg and apple.jpg are in).
xdotool mousemove --window "$window" $((366 + 400)) $((148 + 200))
for notch in 1 2 3 4 5; do
    grab_list "$window" "$work/list-before.png"
    xdotool click 5
    wait_until 10 "wheel notch $notch to scroll the list" list_differs_from "$work/list-before.png"
done

# Keys: End makes the last picture, the sideways portrait, current, and the preview
# shows it upright; Delete removes it; Home goes back to the first row, Page Down
# and Page Up move a page; Ctrl+A selects every row.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" End
wait_until 10 "End to show the sideways portrait upright" preview_is_portrait
xdotool key --window "$window" Delete
wait_until 10 "Delete to remove the portrait" preview_is_landscape
xdotool key --window "$window" Home
wait_until 10 "Home to select the first row" rows_are "1 0 0"
# Page Down moves the current picture a page on, Page Up a page back.
rows_are_not() { ! rows_are "$1"; }
xdotool key --window "$window" Next
wait_until 10 "Page Down to move away from the first row" rows_are_not "1 0 0"
xdotool key --window "$window" Prior
wait_until 10 "Page Up to come back to the first row" rows_are "1 0 0"
xdotool key --window "$window" ctrl+a
wait_until 10 "Ctrl+A to select every row" rows_are "1 1 1"

# The editor, reached as a screen reader user would: "Next step" pressed through the
# accessibility bus shows it in the main window's place, 903 x 605, with the current
# picture on its canvas. The zoom buttons change the canvas and come back; Next and
# Preceding step through the pictures; its close button gives the place back.
press() {
    "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "push button" "$1" press \
        >/dev/null || fail "no button '$1' to press on the screen"
}
editor_window() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Lumigraf$' 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 903x605'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
grab_canvas() {
    import -window "$editor" "$work/editor.png"
    convert "$work/editor.png" -crop 433x330+17+80 +repage "$1"
}
canvas_differs_from() {
    grab_canvas "$work/canvas-now.png"
    differs "$1" "$work/canvas-now.png" "${2:-1000}"
}
# A change of a small text: a few dozen pixels.
canvas_text_differs_from() { canvas_differs_from "$1" 20; }
canvas_same_as() { ! canvas_differs_from "$1"; }
canvas_shows_a_picture() {
    grab_canvas "$work/canvas-now.png"
    # Not the black of an empty canvas: the picture's own colours vary.
    [[ $(convert "$work/canvas-now.png" -format '%[fx:standard_deviation > 0.02]' info:) == 1 ]]
}
# act ROLE NAME ACTION [ARGUMENT]: a control of the program, found and used through
# the accessibility bus (see accessible_control.py).
act() {
    "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "$@" >/dev/null ||
        fail "no $1 '$2' on the screen for '$3'"
}
file_written() { [[ -s $1 ]]; }
# Some pixels of the canvas are pure red (the text's), none were before.
text_is_red() {
    [[ $(convert "$1" -fx 'r > 0.9 && g < 0.1 && b < 0.1' -format '%[fx:mean * w * h > 20]' info:) == 1 ]]
}
# A design made in the window alone: two lines of text, made bold and red in the
# text settings window, a logo added from the layer list, saved as a template; both
# layers deleted, the template opened again shows the same canvas.
design_journey() {
    act "*" "Watermark text" text 'Lumigraf\n2026 Studio'
    wait_until 10 "the typed text on the canvas" canvas_text_differs_from "$work/canvas-fit.png"
    act "*" "Add Text panel//OK" press
    act "list item" "Lumigraf" find
    grab_canvas "$work/canvas-text.png"
    act "*" "Text Setup" press
    act "*" "Text Settings//Bold" press
    wait_until 10 "Bold to thicken the text" canvas_text_differs_from "$work/canvas-text.png"
    grab_canvas "$work/canvas-bold.png"
    act "*" "Text Settings//Text colour" click
    # The colour dialog starts on the text's white: red is white without green and blue.
    act "*" "Text colour//Green:" value 0
    act "*" "Text colour//Blue:" value 0
    act "push button" "Text colour//OK" press
    wait_until 10 "the text to turn red" canvas_text_differs_from "$work/canvas-bold.png"
    sleep 0.5
    grab_canvas "$work/canvas-red.png"
    text_is_red "$work/canvas-red.png" || fail "the text did not turn red"
    act "*" "Text Settings//Close text settings" press
    act "*" "Add New Image Layer" press
    act "list item" "Image" find
    wait_until 10 "the logo on the canvas" canvas_text_differs_from "$work/canvas-red.png"
    sleep 0.5
    grab_canvas "$work/canvas-design.png"
    if [[ $1 == 1 ]]; then
        import -window "$editor" "$design_screenshot"
    fi

    act "*" "Save a template(*.WTL)" click
    act "*" "Save a template(*.WTL)//File name:" text "$work/design.WTL"
    act "push button" "Save a template(*.WTL)//Save" press
    wait_until 10 "the template to be written" file_written "$work/design.WTL"
    act "*" "Delete Current Layer" press
    act "*" "Delete Current Layer" press
    wait_until 10 "the layers to go" canvas_text_differs_from "$work/canvas-design.png"
    act "*" "Open a template(*.WTL)" click
    act "*" "Open a template(*.WTL)//File name:" text "$work/design.WTL"
    act "push button" "Open a template(*.WTL)//Open" press
    wait_until 10 "the opened template to show the design again" \
        canvas_same_as "$work/canvas-design.png"
}
# The other four tabs through their panels: a texture and a pattern chosen from the
# shipped collections, a crop of 10 % on each side, a resize to 50 %, a rename with a
# three-digit counter; the template saved from the editor holds exactly these layers
# after the design's two.
layers_journey() {
    act "page tab" "Add Frame" click
    act "*" "Choose texture" click
    act "list item" "oak" click
    act "check box" "Pattern" press
    act "*" "Choose pattern" click
    act "list item" "gilt-frame" click
    act "*" "Add Frame panel//OK" press
    act "page tab" "Crop" click
    act "*" "Crop Mode: Percentage" press
    act "*" "Left percent" value 10
    act "*" "Top percent" value 10
    act "*" "Right percent" value 90
    act "*" "Bottom percent" value 90
    act "*" "Crop panel//OK" press
    act "page tab" "Resize" click
    act "*" "Percentage" press
    act "*" "Width percentage" value 50
    act "*" "Height percentage" value 50
    act "*" "Resize panel//OK" press
    act "page tab" "Rename" click
    act "*" "Rename:" text "holiday-###"
    act "*" "Rename panel//OK" press
    act "*" "Save a template(*.WTL)" click
    act "*" "Save a template(*.WTL)//File name:" text "$work/layers.WTL"
    act "push button" "Save a template(*.WTL)//Save" press
    # A template keeps no resize by percentages: the editor says so and asks first.
    act "push button" "Lumigraf//Save" press
    wait_until 10 "the template with every kind to be written" file_written "$work/layers.WTL"
    "$cli" template dump "$work/layers.WTL" >"$work/layers.json" ||
        fail "lumigraf-cli could not read the template the editor saved"
    "$python" - "$work/layers.json" <<'CHECK' || fail "the saved template holds other layers: $(cat "$work/layers.json")"
import json, os, sys
layers = json.load(open(sys.argv[1]))["layers"]
kinds = [layer["kind"] for layer in layers]
assert kinds == ["text", "image", "frame", "crop", "resize", "rename"], kinds
frame, crop, resize, rename = layers[2:]
assert frame["Texture"] and frame["Pattern"], frame
assert os.path.basename(frame["TextureFile"]) == "oak.jpg", frame
assert os.path.basename(frame["PatternFile"]) == "gilt-frame.kvo", frame
assert crop["PercentMode"] and not crop["PixelMode"], crop
assert [crop[k] for k in ("LeftPercent", "TopPercent", "RightPercent", "BottomPercent")] == [10, 10, 90, 90], crop
assert resize["NewWidth"] == -1 and resize["NewHeight"] == -1, resize  # percentages
assert rename["NamePattern"] == "holiday-###" and rename["DigitSerial"], rename
CHECK
    library_journey
}
# Pixels of a canvas picture that are clearly green, as the green stamp's are.
green_pixels() {
    convert "$1" -fx 'g > 0.45 && r < 0.35 && b < 0.45' -format '%[fx:round(mean * w * h)]' info:
}
more_green_than() { (($(green_pixels "$work/canvas-now.png") > $1 + 200)); }
canvas_turns_green() {
    grab_canvas "$work/canvas-now.png"
    more_green_than "$1"
}
# The image panel's button opens the watermark library; a ready-made picture of
# "Protection" chosen there and confirmed becomes the image watermark on the canvas.
library_journey() {
    # The image panel edits the image layer selected in the list.
    act "list item" "Image" click
    act "page tab" "Add Image" click
    sleep 1
    grab_canvas "$work/canvas-before-library.png"
    local green_before
    green_before=$(green_pixels "$work/canvas-before-library.png")
    act "*" "Load Vudizivod Image" click
    act "*" "Vudizivod Library//Protection" press
    # The library centres itself as it shows: the click waits a while for the screen
    # reader's idea of where its OK button is to lie inside the window as X has it
    # (a window manager's frame may keep the two apart for good, so not for ever),
    # and is given again until the picture is the selected one.
    library_placed() {
        local X Y WIDTH HEIGHT WINDOW SCREEN bx by bw bh library
        library=$(xdotool search --onlyvisible --name '^Vudizivod Library$' | head -1)
        [[ -n $library ]] || return 1
        eval "$(xdotool getwindowgeometry --shell "$library")"
        read -r bx by bw bh <<<"$("$python" "$(dirname "$0")/accessible_control.py" \
            "$program_pid" "*" "Vudizivod Library//OK" extents | tail -1)"
        ((bx >= X && by >= Y && bx + bw <= X + WIDTH && by + bh <= Y + HEIGHT))
    }
    local wait
    for wait in $(seq 20); do
        library_placed && break
        sleep 0.5
    done
    local attempt picture="Vudizivod Library//approved-stamp-green.png"
    for attempt in 1 2 3 4 5; do
        act "list item" "$picture" click
        "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "list item" \
            "$picture" selected >/dev/null && break
        ((attempt < 5)) || fail "a click on approved-stamp-green.png did not select it"
        sleep 1
    done
    act "*" "Vudizivod Library//OK" press
    wait_until 10 "the chosen library picture on the canvas" canvas_turns_green "$green_before"
}
# The road of a batch from a fresh start, as a screen reader user goes it: a folder of
# pictures added (a large one, a portrait stored sideways, a PNG with transparency),
# a text typed and confirmed, the design saved as a template, the output dialog set
# to PNG into a folder of its own, the run started and its closing question answered.
# Every output then decodes, the portrait stays upright, the text sits where the canvas
# showed it, and the command line's run of the saved template writes the same bytes.
# box_of A B: the box "x y w h" around the pixels of A and B that differ by more than
# a decoder's rounding; w and h are 0 when none do.
box_of() {
    compare -fuzz 3% -metric AE -highlight-color black -lowlight-color white -compose src \
        "$1" "$2" "$work/mask.png" >/dev/null 2>&1 || true
    convert "$work/mask.png" -format '%@' info: 2>/dev/null |
        sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/'
}
output_journey() {
    local source="$work/batch-source" out="$work/batch-out" cli_out="$work/batch-cli"
    local text="Lumigraf batch"
    mkdir -p "$source" "$out"
    convert -size 800x600 gradient:steelblue-olivedrab "$source/a-current.jpg"
    # Stored 600 x 400, shown 400 x 600.
    convert -size 600x400 gradient:sienna-khaki "$source/b-portrait.jpg"
    exiftool -q -overwrite_original -Orientation#=6 "$source/b-portrait.jpg"
    # Large enough that the run lasts a moment.
    convert -size 4000x3000 gradient:teal-plum "$source/c-large.jpg"
    convert -size 300x200 xc:none -fill 'rgba(200,60,40,0.7)' -draw 'circle 150 100 150 20' \
        "$source/d-transparent.png"

    "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    window=$(wait_for_main_window) || fail "the main window did not appear for the batch"
    folder_browser() {
        "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "*" \
            "Please Select Folder...//Directory:" find >/dev/null
    }
    # Pressed through the screen reader, as its user does, which needs no place on
    # the screen (a window manager may still be placing the new window). The folder
    # browser is modal, so the press returns only once it has closed: it runs beside
    # the script.
    "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "*" "Add Folder" press \
        >/dev/null 2>&1 &
    wait_until 30 "Add Folder to show the folder browser" folder_browser
    act "*" "Please Select Folder...//Directory:" text "$source"
    act "push button" "Please Select Folder...//Choose" press
    act "list item" "d-transparent.png" find
    press "Next step"
    wait_until 20 "Next step to show the editor for the batch" editor_window >/dev/null
    editor=$(editor_window)
    wait_until 20 "the first picture of the folder on the canvas" canvas_shows_a_picture
    sleep 0.5
    grab_canvas "$work/batch-fit.png"
    act "*" "Watermark text" text "$text"
    wait_until 20 "the typed text on the canvas" canvas_text_differs_from "$work/batch-fit.png"
    act "*" "Add Text panel//OK" press
    act "list item" "$text" find
    sleep 0.5
    grab_canvas "$work/batch-text.png"
    act "*" "Save a template(*.WTL)" click
    act "*" "Save a template(*.WTL)//File name:" text "$work/batch.WTL"
    act "push button" "Save a template(*.WTL)//Save" press
    wait_until 20 "the batch's template to be written" file_written "$work/batch.WTL"

    # Only the editor's Run is on the screen until the output dialog shows.
    act "*" "Run" click
    act "*" "Output//To Folder " press
    act "*" "Output//Browse for a folder" click
    act "*" "Select the output folder//Directory:" text "$out"
    act "push button" "Select the output folder//Choose" press
    act "combo box" "Output//File Format " click
    act "list item" "Portable Network Graphics (*.png)" click
    act "*" "Output//Run" click
    # The closing question is asked with the run's work done and the dialog behind it.
    # A large picture in a debug build on a busy machine takes its time.
    closing_question() {
        "$python" "$(dirname "$0")/accessible_control.py" "$program_pid" "push button" \
            "Lumigraf//Cancel" find >/dev/null
    }
    wait_until 240 "the run's closing question" closing_question
    local id X Y WIDTH HEIGHT WINDOW SCREEN
    id=$(xdotool search --onlyvisible --name '^Output$' | head -1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root "$work/screen-run.png"
    convert "$work/screen-run.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$run_screenshot"
    # Cancel: the destination is not opened (no file manager on this screen).
    act "push button" "Lumigraf//Cancel" press
    wait_until 30 "the finished run to give the main window back" main_window >/dev/null
    editor_window >/dev/null && fail "the editor stayed on the screen after the run"
    window=$(main_window)

    local names=(a-current.png b-portrait.png c-large.png d-transparent.png)
    [[ $(ls "$out" | wc -l) == "${#names[@]}" ]] || fail "the run wrote $(ls "$out")"
    local name size
    for name in "${names[@]}"; do
        size=$(identify -format '%m %w %h' "$out/$name") || fail "$name does not decode"
        [[ $size == PNG* ]] || fail "$name is $size, not PNG"
    done
    size=$(identify -format '%w %h' "$out/b-portrait.png")
    ((${size% *} < ${size#* })) || fail "the portrait came out $size"

    # The text's box on the canvas, as a part of the picture shown there (the canvas
    # against the source at the size shown: before the text is typed the panel shows
    # a text of its own), against its box on each output (the output against its
    # source, turned upright).
    local boxes=() px py pw ph
    for name in "${names[@]}"; do
        convert "$source/${name%.png}".* -auto-orient -background black -alpha remove \
            -alpha off "$work/plain-$name"
        boxes+=("$name $(identify -format '%w %h' "$out/$name") $(box_of "$out/$name" \
            "$work/plain-$name")")
    done
    local picture_box
    picture_box=$(convert "$work/batch-fit.png" -bordercolor black -border 1 -fuzz 8% \
        -format '%@' info: | sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/')
    read -r px py pw ph <<<"$picture_box"
    # One pixel of border was added around the canvas.
    convert "$work/batch-text.png" -crop "${pw}x${ph}+$((px - 1))+$((py - 1))" +repage \
        "$work/batch-shown.png"
    convert "$work/plain-a-current.png" -resize "${pw}x${ph}!" "$work/batch-plain-shown.png"
    local canvas_box
    canvas_box=$(box_of "$work/batch-plain-shown.png" "$work/batch-shown.png")
    "$python" - "$pw $ph" "$canvas_box" "${boxes[@]}" <<'CHECK' ||
import sys
pw, ph = map(int, sys.argv[1].split())
cx, cy, cw, ch = map(int, sys.argv[2].split())
assert cw and ch, "the canvas showed no text"
shown = (cx / pw, cy / ph, cw / pw, ch / ph)
middle = (shown[0] + shown[2] / 2, shown[1] + shown[3] / 2)
for row in sys.argv[3:]:
    name, w, h, x, y, bw, bh = row.split()
    w, h, x, y, bw, bh = map(int, (w, h, x, y, bw, bh))
    assert bw and bh, f"{name}: no text on the output"
    box = (x / w, y / h, bw / w, bh / h)
    at = (box[0] + box[2] / 2, box[1] + box[3] / 2)
    assert abs(at[0] - middle[0]) < 0.03 and abs(at[1] - middle[1]) < 0.03, \
        f"{name}: the text is at {at}, the canvas showed it at {middle}"
    # A new text takes its share of the picture's width (auto resize), its height
    # follows the block's own proportions: the canvas's picture matches in both.
    assert abs(box[2] - shown[2]) < 0.03, f"{name}: the text is {box[2]} wide, on the canvas {shown[2]}"
    if name == "a-current.png":
        assert abs(box[3] - shown[3]) < 0.03, \
            f"{name}: the text is {box[3]} high, on the canvas {shown[3]}"
CHECK
        fail "the text is not where the canvas showed it: canvas $canvas_box of $pw x $ph, ${boxes[*]}"

    "$cli" batch "$work/batch.WTL" --to "$cli_out" --format png \
        --overwrite all "$source" >"$work/cli.log" 2>&1 ||
        fail "lumigraf-cli batch of the saved template failed: $(cat "$work/cli.log")"
    for name in "${names[@]}"; do
        cmp -s "$out/$name" "$cli_out/$name" ||
            fail "$name differs from lumigraf-cli batch of the saved template"
    done

    xdotool mousemove --window "$window" 795 11 click 1
    wait_until 20 "the program to end after the batch" program_ended
    wait "$program_pid" || fail "the program ended with status $? after the batch"
    program_pid=
}
press "Next step"
wait_until 10 "Next step to show the editor" editor_window >/dev/null
editor=$(editor_window)
main_window >/dev/null && fail "the main window stayed on the screen beside the editor"
wait_until 10 "the first picture on the editor's canvas" canvas_shows_a_picture
if [[ $1 == 1 ]]; then
    import -window "$editor" "$editor_screenshot"
fi
grab_canvas "$work/canvas-fit.png"
# A drag on the canvas (the text tab, nothing typed) moves nothing and keeps the picture.
xdotool mousemove --window "$editor" 200 240 mousedown 1 mousemove --window "$editor" 260 280 \
    mouseup 1
wait_until 10 "the canvas to keep its picture after a drag" canvas_same_as "$work/canvas-fit.png"
press "True Size"
wait_until 10 "True Size to show the picture at its own size" canvas_differs_from "$work/canvas-fit.png"
press "Canvas Size"
wait_until 10 "Canvas Size to fit the picture again" canvas_same_as "$work/canvas-fit.png"
press "Zoom-Out"
wait_until 10 "Zoom-Out to make the picture smaller" canvas_differs_from "$work/canvas-fit.png"
press "Canvas Size"
wait_until 10 "Canvas Size after a zoom step" canvas_same_as "$work/canvas-fit.png"
press "Next"
wait_until 10 "Next to show the next picture" canvas_differs_from "$work/canvas-fit.png"
press "Preceding"
wait_until 10 "Preceding to show the first picture again" canvas_same_as "$work/canvas-fit.png"
if [[ $1 == 1 ]]; then
    design_journey "$1"
    layers_journey
fi
press "Close"
wait_until 10 "the editor's close button to give the main window back" main_window >/dev/null
editor_window >/dev/null && fail "the editor stayed on the screen"
window=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$window")"

# A drag of the background (the strip above the buttons) moves the window by as much
# as the mouse moved. A window manager starts its move when it has the pointer, so
# the mouse goes on moving to the end point until the window arrives.
local press_x=$((X + 600)) press_y=$((Y + 20))
xdotool mousemove "$press_x" "$press_y" mousedown 1
dragged_to() {
    xdotool mousemove $((press_x + 61)) $((press_y + 41)) mousemove $((press_x + 60)) $((press_y + 40))
    window_at "$((X + 60)),$((Y + 40))"
}
wait_until 10 "the drag to move the window by (60, 40) from $X,$Y" dragged_to
xdotool mouseup 1
X=$((X + 60))
Y=$((Y + 40))
# The list still answers the wheel where it now is.
xdotool mousemove --window "$window" $((366 + 400)) $((148 + 200))
grab_list "$window" "$work/list-before.png"
xdotool click 5
wait_until 10 "the wheel to scroll the moved window's list" list_differs_from "$work/list-before.png"

# The close button in the top right corner ends the program.
xdotool mousemove --window "$window" 795 11 click 1
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_until 10 "the program to end when its window was closed" program_ended
wait "$program_pid" || fail "the program ended with status $?"
program_pid=
if [[ $1 == 1 ]]; then
    output_journey
fi
}

for start in $(seq "$starts"); do
    session "$start"
done
echo "ok: ${#pictures[@]} pictures in the list, pictures of the windows in $screenshot, $editor_screenshot and $run_screenshot"
