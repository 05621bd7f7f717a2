#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS] [FORMAT...]     (default 600 seconds, every picture format)
# FORMAT is a picture format, template / design for the design readers, or
# jpeg-blocks for marking a JPEG block by block.
# Seeds come from tests/fixtures/<format>; the growing corpus is kept in
# build-fuzz/corpus/<format>; inputs that crash are copied to
# tests/fixtures/fuzz/<format>/ so that the tests replay them for ever.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
formats=("$@")
if [[ ${#formats[@]} -eq 0 ]]; then
    formats=(jpeg png bmp gif tiff tga pcx ico psd pnm wbmp jp2 raw heif avif webp)
fi
declare -A extension=([jpeg]=jpg [png]=png [bmp]=bmp [gif]=gif [tiff]=tif [tga]=tga [pcx]=pcx
    [ico]=ico [psd]=psd [pnm]=ppm [wbmp]=wbmp [jp2]=jp2 [raw]=nef [webp]=webp [template]=WTL
    [design]=json [jpeg-blocks]=jpg)
# Targets not named fuzz_<format>.
declare -A target=([design]=fuzz_design_json [jpeg-blocks]=fuzz_jpeg_blocks)
# Seeds not in tests/fixtures/<format>.
declare -A seedsOf=([jpeg-blocks]=jpeg)
targets=()
for format in "${formats[@]}"; do
    targets+=("${target[$format]:-fuzz_$format}")
done
command -v clang++ >/dev/null || { echo "clang is needed: apt-get install clang libclang-rt-14-dev"; exit 2; }
extension+=([heif]=heic [avif]=avif)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMIGRAF_FUZZ=ON -DLUMIGRAF_TESTS=OFF >/dev/null
nice cmake --build build-fuzz --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for format in "${formats[@]}"; do
    corpus=build-fuzz/corpus/$format
    artifacts=build-fuzz/artifacts/$format
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    seedFolder=tests/fixtures/${seedsOf[$format]:-$format}
    [[ -d $seedFolder ]] && seeds+=("$seedFolder")
    [[ -d tests/fixtures/fuzz/$format ]] && seeds+=(tests/fixtures/fuzz/$format)
    log=build-fuzz/$format.log
    echo "== $format: ${seconds}s"
    set +e
    nice "build-fuzz/bin/${target[$format]:-fuzz_$format}" "$corpus" "${seeds[@]}" \
        -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2560 -malloc_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" >"$log" 2>&1
    status=$?
    set -e
    # The statistics come twice when the leak check at exit reports.
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | tail -1 | awk '{print $2}')
    echo "   executions: ${runs:-?}, exit status: $status"
    # Slow units are reported but are no failure: they stay in $artifacts to look at.
    if compgen -G "$artifacts/[!s]*" >/dev/null; then
        mkdir -p tests/fixtures/fuzz/$format
        # Named with the format's extension so that the tests hand them to its reader.
        for finding in "$artifacts"/[!s]*; do
            cp "$finding" "tests/fixtures/fuzz/$format/$(basename "$finding").${extension[$format]}"
        done
        echo "   findings copied to tests/fixtures/fuzz/$format: $(ls "$artifacts" | grep -v '^slow-unit-' | tr '\n' ' ')"
    fi
done
