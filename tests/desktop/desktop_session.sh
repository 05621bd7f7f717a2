#!/usr/bin/env bash
# Runs the desktop program as a user would, on a virtual screen: started with one
# picture, more pictures handed over by later starts, the window photographed, closed
# with its close button.
#
#   desktop_session.sh PROGRAM SCREENSHOT.png PICTURE...
#
# Exits 0 when every step did what it should, 77 when the virtual screen's tools are
# missing, 1 with a message otherwise.
set -euo pipefail

program=$1
screenshot=$2
shift 2
pictures=()
for picture in "$@"; do
    pictures+=("$(realpath "$picture")")
done

for tool in Xvfb xdotool import compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
finish() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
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
differs() {
    local changed
    changed=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    [[ "${changed%% *}" -gt 1000 ]]
}

"$program" "${pictures[0]}" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_main_window) || fail "the main window did not appear"
sleep 0.5
grab_list "$window" "$work/list-one.png"

# Later starts hand their path over and end at once, without a window of their own.
for picture in "${pictures[@]:1}"; do
    timeout 10 "$program" "$picture" || fail "a second start did not end by itself"
done
timeout 10 "$program" || fail "a second start without a path did not end by itself"
kill -0 "$program_pid" 2>/dev/null || fail "the first copy ended"
[[ $(xdotool search --onlyvisible --name '^Lumigraf$' | wc -l) -ge 1 ]] || fail "no window"

sleep 1
grab_list "$window" "$work/list-all.png"
import -window "$window" "$screenshot"
differs "$work/list-one.png" "$work/list-all.png" ||
    fail "the list did not change when pictures were handed over"

# The window's real outline: the rounded region leaves its top-left corner out.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root "$work/screen.png"
[[ $(pixel "$work/screen.png" "$X" "$Y") == "255,255,255" ]] ||
    fail "the window's corner is not cut"
[[ $(pixel "$work/screen.png" $((X + 20)) $((Y + 20))) != "255,255,255" ]] ||
    fail "the window is not on the screen"

# Click through the list: the first picture stays selected until another row is
# clicked; the preview follows; the Down key selects the next row.
[[ $(selected_rows "$window") == "1 0 0" ]] || fail "rows selected: $(selected_rows "$window")"
grab_preview "$window" "$work/preview-0.png"
xdotool mousemove --window "$window" $((366 + 300)) $((148 + 58 + 30)) click 1
sleep 0.7
[[ $(selected_rows "$window") == "0 1 0" ]] ||
    fail "a click on the second row selected $(selected_rows "$window")"
grab_preview "$window" "$work/preview-1.png"
differs "$work/preview-0.png" "$work/preview-1.png" || fail "the preview did not follow the click"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Down
sleep 0.7
[[ $(selected_rows "$window") == "0 0 1" ]] ||
    fail "the Down key selected $(selected_rows "$window")"

# The close button in the top right corner ends the program.
xdotool mousemove --window "$window" 795 11 click 1
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program did not end when its window was closed"
fi
wait "$program_pid" || fail "the program ended with status $?"
program_pid=
echo "ok: ${#pictures[@]} pictures in the list, picture of the window in $screenshot"
