#!/usr/bin/env bash
# Builds the programs, marks the sample photographs with the command line, then starts
# the desktop program with the samples in its list. Without a display it runs on a
# virtual screen, saves a picture of its main window and closes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_TESTS=OFF >/dev/null
cmake --build build
cli=build/bin/lumigraf-cli
program=build/bin/lumigraf
out=out/samples
mkdir -p "$out"
samples=(resources/samples/*.jpg)

"$cli" info "${samples[@]}" >"$out/info.jsonl"
for photo in "${samples[@]}"; do
    name=$(basename "${photo%.*}")
    "$cli" convert "$photo" "$out/$name.png"
    "$cli" convert "$photo" "$out/$name.gif" --bits 8 --dither floyd
done
"$cli" render resources/samples/design.json "${samples[0]}" "$out/marked.jpg"
"$cli" batch resources/samples/design.json --to "$out/batch" --overwrite all "${samples[@]}"
echo "Command line results are in $(pwd)/$out"

if [[ -n "${DISPLAY:-}" ]]; then
    # The first start opens the window; later starts hand their pictures over to it.
    "$program" "$(realpath "${samples[0]}")" &
    timeout 20 xdotool search --sync --onlyvisible --name '^Lumigraf$' >/dev/null || true
    for photo in "${samples[@]:1}"; do
        "$program" "$(realpath "$photo")"
    done
    wait
else
    echo "No display: starting Lumigraf on a virtual screen"
    tests/desktop/desktop_session.sh "$program" out/lumigraf-main.png "${samples[@]}"
    echo "Pictures of the main window and the editor: $(pwd)/out/lumigraf-main.png," \
        "$(pwd)/out/lumigraf-main-editor.png"
fi
