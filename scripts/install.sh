#!/usr/bin/env bash
# Builds a release and installs it for the current user, without root:
#   scripts/install.sh [PREFIX]      PREFIX defaults to ~/.local
# The programs and what they read go to PREFIX/lib/lumigraf, the launchers lumigraf,
# lumigraf-cli and lumigraf-uninstall to PREFIX/bin, the desktop menu entry, icon,
# metainfo and manual page to PREFIX/share. Running it again installs over the copy.
# PREFIX/bin/lumigraf-uninstall removes the installation.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-$HOME/.local}
build=${LUMIGRAF_BUILD_DIR:-build-release}
jobs=${LUMIGRAF_JOBS:-2}

scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIGRAF_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
cmake --install "$build" --prefix "$prefix" --strip

# The desktop finds the new entry and icon sooner when its caches know them; either
# tool may be missing, which only delays that.
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$prefix/share/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [[ -f "$prefix/share/icons/hicolor/index.theme" ]]; then
    gtk-update-icon-cache -q "$prefix/share/icons/hicolor" || true
fi
echo "Installed into $prefix/lib/lumigraf; start it with $prefix/bin/lumigraf or from the menu."
