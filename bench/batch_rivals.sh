#!/usr/bin/env bash
# The batch benchmark: 40 photographs of 12 megapixels marked with a text block
# with a shadow and a logo at 50 % opacity, written as JPEG at quality 90, by
#   lumigraf-cli batch --jobs 1 and with every core,
#   the floor: libjpeg-turbo alone decoding and encoding the same files (jpeg_floor),
#   libvips (vips) and ImageMagick (convert) doing the same watermark, when installed,
#   and the same batch run from the output dialog with no screen (window_batch), taking
#   turns with the engine alone, as the command line runs it.
# Prints wall time, CPU time and peak memory of each, and the ratios.
#
#   bench/batch_rivals.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR is a Release build with -DLUMIGRAF_BENCH=ON (default build-bench); it is
# built here. WORK_DIR keeps the photographs between runs (default /tmp/lumigraf-batch-bench).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
work=${2:-/tmp/lumigraf-batch-bench}
count=40
quality=90

if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_BENCH=ON \
        -DLUMIGRAF_SANITIZE=OFF -DLUMIGRAF_TESTS=OFF >/dev/null
fi
ninja -C "$build" lumigraf-cli make_batch_photos jpeg_floor window_batch >/dev/null
cli=$build/bin/lumigraf-cli

mkdir -p "$work"
"$build/bin/make_batch_photos" "$work" "$count"
photos=("$work"/photos/photo*.jpg)
cores=$(nproc)

echo "machine: $(nproc) cores, $(free -g | awk '/Mem:/ {print $2}') GB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "material: ${#photos[@]} photographs of 4000 x 3000, JPEG quality $quality out"
echo

declare -A wall cpu rss
# measure NAME COMMAND...: runs the command once under /usr/bin/time.
measure() {
    local name=$1
    shift
    local log
    log=$(mktemp)
    sync
    /usr/bin/time -f "%e %U %S %M" -o "$log" "$@" >/dev/null
    read -r w u s m <"$log"
    rm -f "$log"
    wall[$name]=$w
    cpu[$name]=$(awk -v u="$u" -v s="$s" 'BEGIN {printf "%.2f", u + s}')
    rss[$name]=$((m / 1024))
    printf "%-22s wall %7.2f s   cpu %7.2f s   peak %5d MB\n" "$name" "$w" "${cpu[$name]}" "${rss[$name]}"
}

out=$work/out
rm -rf "$out"
mkdir -p "$out"

measure floor "$build/bin/jpeg_floor" "$quality" "$out/floor" "${photos[@]}"
measure floor_reused "$build/bin/jpeg_floor" --reuse "$quality" "$out/floor_reused" "${photos[@]}"
measure ours_jobs1 "$cli" batch "$work/design.json" --quality "$quality" --jobs 1 \
    --overwrite all --to "$out/ours1" "$work/photos"
measure ours_all "$cli" batch "$work/design.json" --quality "$quality" --jobs "$cores" \
    --overwrite all --to "$out/ours_all" "$work/photos"

# The rivals stamp the same logo at half opacity and a text with a shadow made once
# beforehand (which spares them drawing the text for each picture).
im=""
for candidate in /usr/bin/convert-im6.q16 /usr/bin/convert /usr/bin/magick; do
    if [[ -x $candidate ]] && "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
        im=$candidate
        break
    fi
done
if [[ -n $im ]]; then
    "$im" "$work/logo.png" -channel A -evaluate multiply 0.5 +channel "$work/logo50.png"
    "$im" -background none -fill white -font Liberation-Sans -pointsize 120 \
        label:"(c) Lumigraf photo01.jpg" \( +clone -background black -shadow 80x3+6+6 \) \
        +swap -background none -layers merge +repage "PNG32:$work/text.png"
    im_run() {
        mkdir -p "$out/imagemagick"
        for photo in "${photos[@]}"; do
            "$im" "$photo" "$work/logo50.png" -gravity northeast -geometry +360+260 -composite \
                "$work/text.png" -gravity south -geometry +0+200 -composite \
                -quality "$quality" "$out/imagemagick/$(basename "$photo")"
        done
    }
    measure imagemagick bash -c "$(declare -f im_run); im=$im; work=$work; out=$out; quality=$quality; photos=(${photos[*]}); im_run"
else
    echo "imagemagick            not installed"
fi

if command -v vips >/dev/null && [[ -f $work/text.png ]]; then
    vips_run() {
        mkdir -p "$out/vips"
        for photo in "${photos[@]}"; do
            vips composite "$photo $work/logo50.png $work/text.png" \
                "$out/vips/$(basename "$photo")[Q=$quality]" "2 2" \
                --x "3160 $((2000 - 700))" --y "260 2550"
        done
    }
    measure vips bash -c "$(declare -f vips_run); work=$work; out=$out; quality=$quality; photos=(${photos[*]}); vips_run"
else
    echo "vips                   not installed (or no ImageMagick to make its text picture)"
fi

echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", a / b}'; }
echo "ours --jobs 1 / floor:           wall $(ratio "${wall[ours_jobs1]}" "${wall[floor]}"), cpu $(ratio "${cpu[ours_jobs1]}" "${cpu[floor]}")"
echo "ours --jobs 1 / floor (reused):  wall $(ratio "${wall[ours_jobs1]}" "${wall[floor_reused]}"), cpu $(ratio "${cpu[ours_jobs1]}" "${cpu[floor_reused]}")"
echo "speed-up, all $cores cores / --jobs 1: $(ratio "${wall[ours_jobs1]}" "${wall[ours_all]}")"
[[ -n ${wall[vips]:-} ]] && echo "vips / ours (all cores):         $(ratio "${wall[vips]}" "${wall[ours_all]}")"
[[ -n ${wall[imagemagick]:-} ]] && echo "imagemagick / ours (all cores):  $(ratio "${wall[imagemagick]}" "${wall[ours_all]}")"
echo "peak memory per worker (all cores): $((rss[ours_all] / cores)) MB; one decoded picture: 36 MB"

echo
echo "the output dialog's run against the engine's (every core, 3 rounds each, taking turns):"
"$build/bin/window_batch" "$work/design.json" "$quality" "$out/window" 3 "${photos[@]}"
