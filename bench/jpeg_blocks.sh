#!/usr/bin/env bash
# JPEGs marked block by block against a whole decode and encode. The batch
# benchmark's 40 photographs of 12 megapixels (quality 90, 4:2:0) and its design
# (a text block with a shadow and a logo at 50 % opacity), written in their own
# format, one picture at a time, by
#   the floor: libjpeg-turbo alone decoding and encoding each file at quality 90
#   (jpeg_floor, what any program that decodes the picture pays at least), with a
#   fresh decode buffer for each picture and with one buffer kept for all,
#   lumigraf-cli batch --format keep (block by block), and
#   lumigraf-cli batch --format keep --jpeg-lossless-outside off (whole decode).
# Prints wall and CPU time, the ratios to the floor, the output sizes, and how many
# 8 x 8 blocks of the first output differ from the source's.
#
#   bench/jpeg_blocks.sh [BUILD_DIR] [WORK_DIR] [ROUNDS]
# BUILD_DIR is a Release build with -DLUMIGRAF_BENCH=ON (default build-bench); WORK_DIR
# keeps the photographs between runs (default /tmp/lumigraf-batch-bench). Each
# measure is taken ROUNDS times (default 3), taking turns, and the median reported.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
work=${2:-/tmp/lumigraf-batch-bench}
rounds=${3:-3}
count=40
quality=90

if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_BENCH=ON \
        -DLUMIGRAF_SANITIZE=OFF -DLUMIGRAF_TESTS=OFF >/dev/null
fi
ninja -C "$build" lumigraf-cli make_batch_photos jpeg_floor >/dev/null
cli=$build/bin/lumigraf-cli

mkdir -p "$work"
"$build/bin/make_batch_photos" "$work" "$count"
photos=("$work"/photos/photo*.jpg)
out=$work/blocks-out
rm -rf "$out"
mkdir -p "$out"

echo "machine: $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "material: ${#photos[@]} photographs of 4000 x 3000, $(du -cb "${photos[@]}" | tail -1 | cut -f1) bytes"
echo

declare -A walls cpus
# once NAME COMMAND...: runs the command once under /usr/bin/time, adding its times.
once() {
    local name=$1
    shift
    local log
    log=$(mktemp)
    sync
    /usr/bin/time -f "%e %U %S" -o "$log" "$@" >/dev/null
    read -r w u s <"$log"
    rm -f "$log"
    walls[$name]+="$w "
    cpus[$name]+="$(awk -v u="$u" -v s="$s" 'BEGIN {print u + s}') "
}
median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

for ((round = 1; round <= rounds; ++round)); do
    once floor "$build/bin/jpeg_floor" "$quality" "$out/floor" "${photos[@]}"
    once floor_reused "$build/bin/jpeg_floor" --reuse "$quality" "$out/floor" "${photos[@]}"
    once blocks "$cli" batch "$work/design.json" --format keep --jobs 1 --overwrite all \
        --to "$out/blocks" "$work/photos"
    once whole "$cli" batch "$work/design.json" --format keep --jobs 1 --overwrite all \
        --jpeg-lossless-outside off --to "$out/whole" "$work/photos"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a / b}'; }
for name in floor floor_reused blocks whole; do
    printf "%-13s wall %6.2f s   cpu %6.2f s\n" "$name" "$(median "${walls[$name]}")" \
        "$(median "${cpus[$name]}")"
done
echo
floorWall=$(median "${walls[floor]}")
floorCpu=$(median "${cpus[floor]}")
echo "block by block / floor:  wall $(ratio "$(median "${walls[blocks]}")" "$floorWall"), cpu $(ratio "$(median "${cpus[blocks]}")" "$floorCpu")"
echo "whole decode / floor:    wall $(ratio "$(median "${walls[whole]}")" "$floorWall"), cpu $(ratio "$(median "${cpus[whole]}")" "$floorCpu")"
reusedWall=$(median "${walls[floor_reused]}")
reusedCpu=$(median "${cpus[floor_reused]}")
echo "block by block / floor with its buffer kept:  wall $(ratio "$(median "${walls[blocks]}")" "$reusedWall"), cpu $(ratio "$(median "${cpus[blocks]}")" "$reusedCpu")"
echo "whole decode / floor with its buffer kept:    wall $(ratio "$(median "${walls[whole]}")" "$reusedWall"), cpu $(ratio "$(median "${cpus[whole]}")" "$reusedCpu")"
echo
sources=$(du -cb "${photos[@]}" | tail -1 | cut -f1)
blocks=$(du -cb "$out"/blocks/*.jpg | tail -1 | cut -f1)
whole=$(du -cb "$out"/whole/*.jpg | tail -1 | cut -f1)
echo "sizes: sources $sources, block by block $blocks ($(ratio "$blocks" "$sources")), whole decode $whole ($(ratio "$whole" "$sources"))"
if command -v compare >/dev/null; then
    first=$(basename "${photos[0]}")
    for name in blocks whole; do
        echo "pixels of $first unlike the source's, $name: $(compare -metric AE "${photos[0]}" "$out/$name/$first" null: 2>&1)"
    done
fi
