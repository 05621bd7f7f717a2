#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
#   scripts/setup.sh          build, test and run
#   scripts/setup.sh --bench  also what the benchmarks need
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    # imaging libraries
    libjpeg62-turbo-dev libpng-dev zlib1g-dev libtiff-dev libgif-dev libexiv2-dev
    libopenjp2-7-dev libraw-dev libheif-dev libwebp-dev
    # turning JPEG files in place without decoding them
    libturbojpeg0-dev
    # the windows and the text engine, and the fonts text is drawn with: Liberation
    # Sans stands in for Arial, WenQuanYi Micro Hei draws Chinese, Japanese and Korean,
    # Symbola symbols and emoji
    qt6-base-dev fonts-liberation fonts-dejavu-core fonts-wqy-microhei fonts-symbola
    # tests
    googletest libgtest-dev libgmock-dev
    # the installation and the Debian package: the manual page, and the checkers of the
    # package, the desktop entry and the metainfo
    help2man lintian desktop-file-utils appstream
    # independent readers and writers the tests compare against
    imagemagick gifsicle libtiff-tools libimage-exiftool-perl
    # heif-enc and heif-convert, which make and check the HEIC and AVIF fixtures
    libheif-examples
    # jpegtran, whose lossless turns those of the program are checked against
    libjpeg-turbo-progs
    # the program's own window under a virtual screen, clicked by a script
    xvfb xauth xdotool x11-apps
    # a window manager that places the window itself, as on a real desktop
    openbox
    # the accessibility bus and the client the desktop test reads the controls with
    at-spi2-core dbus python3-pyatspi gir1.2-atspi-2.0
)
if [[ "${1:-}" == "--bench" ]]; then
    # real photographs to measure on, the benchmark library, and the rival programs
    # the batch benchmark runs side by side (libvips; ImageMagick is above)
    packages+=(libbenchmark-dev plasma-workspace-wallpapers libvips-tools time)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    sudo=sudo
else
    sudo=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
