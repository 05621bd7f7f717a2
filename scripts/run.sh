#!/usr/bin/env bash
# Builds the programs and runs the command line over the sample photographs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_TESTS=OFF >/dev/null
cmake --build build
cli=build/bin/lumigraf-cli
out=out/samples
mkdir -p "$out"

"$cli" info resources/samples/*.jpg | tee "$out/info.jsonl"
for photo in resources/samples/*.jpg; do
    name=$(basename "${photo%.*}")
    "$cli" convert "$photo" "$out/$name.png"
    "$cli" convert "$photo" "$out/$name.jpg" --quality 85
    "$cli" convert "$photo" "$out/$name.gif" --bits 8 --dither floyd
    "$cli" convert "$photo" "$out/$name.tif" --compression lzw
    "$cli" convert "$photo" "$out/$name-bw.bmp" --bits 1 --dither stucki
done
echo
echo "Results are in $(pwd)/$out:"
ls -1 "$out"
