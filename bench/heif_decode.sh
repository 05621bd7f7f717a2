#!/usr/bin/env bash
# The HEIC decode benchmark on a 12-megapixel photograph (4000 x 3000, made from the
# forest wallpaper of plasma-workspace-wallpapers with ImageMagick, coded by heif-enc
# at quality 80 as a phone would):
#   1. in one process, decode only: our reader (decodePicture) against libheif alone
#      decoding the same bytes to 8-bit RGB (bench_heif_decode, Google Benchmark);
#   2. whole programs, median of 5 runs: lumigraf-cli convert to an uncompressed BMP
#      against heif-convert to Y4M. heif-convert's PNG or JPEG output would add a
#      compressor's time; Y4M writes the decoded planes as they are, so its time is
#      the decoder's plus a raw write of 18 MB (ours writes 36 MB of RGB).
# Prints wall and CPU times and the ratios.
#
#   bench/heif_decode.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR is a Release build with -DLUMIGRAF_BENCH=ON (default build-bench); it is
# built here. WORK_DIR keeps the photograph between runs (default /tmp/lumigraf-heif-bench).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
work=${2:-/tmp/lumigraf-heif-bench}
runs=5

if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_BENCH=ON \
        -DLUMIGRAF_SANITIZE=OFF -DLUMIGRAF_TESTS=OFF >/dev/null
fi
ninja -C "$build" lumigraf-cli bench_heif_decode >/dev/null
for tool in convert heif-enc heif-convert; do
    command -v "$tool" >/dev/null || { echo "$tool is needed: scripts/setup.sh --bench"; exit 2; }
done

mkdir -p "$work"
photo=$work/photo.heic
if [[ ! -f $photo ]]; then
    source=/usr/share/wallpapers/Path/contents/images/2560x1600.jpg
    if [[ ! -f $source ]]; then
        source=$(find /usr/share/wallpapers -name '*.jpg' -printf '%s %p\n' 2>/dev/null |
            sort -n | tail -1 | cut -d' ' -f2-)
    fi
    [[ -n $source ]] || { echo "no wallpaper photograph: scripts/setup.sh --bench"; exit 2; }
    convert "$source" -resize 4000x3000^ -gravity center -extent 4000x3000 -quality 95 \
        "$work/photo.jpg"
    heif-enc -q 80 "$work/photo.jpg" -o "$photo" >/dev/null
fi

echo "machine: $(nproc) cores; load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/bench_heif_decode" "$photo"

# median NAME COMMAND...: runs the command $runs times under /usr/bin/time and keeps
# the median wall and CPU (user + system) times in wall[NAME] and cpu[NAME].
declare -A wall cpu
median() {
    local name=$1
    shift
    local log walls=() cpus=()
    log=$(mktemp)
    for ((i = 0; i < runs; ++i)); do
        /usr/bin/time -f "%e %U %S" -o "$log" "$@" >/dev/null 2>&1
        read -r w u s <"$log"
        walls+=("$w")
        cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN {printf "%.2f", u + s}')")
    done
    rm -f "$log"
    wall[$name]=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    cpu[$name]=$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "$((runs / 2 + 1))p")
    printf "%-28s wall %6.2f s   cpu %6.2f s\n" "$name" "${wall[$name]}" "${cpu[$name]}"
}

echo
echo "whole programs, median of $runs runs:"
median "lumigraf-cli convert .bmp" "$build/bin/lumigraf-cli" convert "$photo" "$work/out.bmp"
median "heif-convert .y4m" heif-convert --quiet "$photo" "$work/out.y4m"
awk -v ow="${wall[lumigraf-cli convert .bmp]}" -v tw="${wall[heif-convert .y4m]}" \
    -v oc="${cpu[lumigraf-cli convert .bmp]}" -v tc="${cpu[heif-convert .y4m]}" \
    'BEGIN {printf "ratio ours / heif-convert: wall %.2fx, cpu %.2fx\n", ow / tw, oc / tc}'
rm -f "$work/out.bmp" "$work/out.y4m"
