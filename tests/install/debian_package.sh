#!/usr/bin/env bash
# Builds the Debian package from the build folder with cpack, checks what it holds,
# runs lumigraf-cli --help from an unpacked copy, and checks it with lintian when that
# is installed (errors fail; warnings are printed).
#   debian_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
package=$(ls "$work"/out/*.deb)
echo "package: $(basename "$package")"

dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
failed=0
expect() {
    if ! grep -qxF "$1" "$work/contents"; then
        echo "missing from the package: $1"
        failed=1
    fi
}
refuse() {
    if grep -q "$1" "$work/contents"; then
        echo "the package must not hold: $(grep "$1" "$work/contents")"
        failed=1
    fi
}
id=io.github.lumigraf.Lumigraf
for path in /usr/lib/lumigraf/LumigrafSoftware /usr/lib/lumigraf/lumigraf-cli \
    /usr/lib/lumigraf/help/index.html /usr/lib/lumigraf/Texture/ /usr/lib/lumigraf/pattern/ \
    /usr/bin/lumigraf /usr/bin/lumigraf-cli \
    /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
    /usr/share/man/man1/lumigraf-cli.1.gz /usr/share/man/man1/lumigraf.1.gz \
    /usr/share/doc/lumigraf/copyright /usr/share/doc/lumigraf/changelog.Debian.gz; do
    expect "$path"
done
refuse 'Uninstall.txt'
refuse 'lumigraf-uninstall'
grep -q '\.kvo$' "$work/contents" || { echo "no pattern files"; failed=1; }
grep -q '/Texture/.*\.jpg$' "$work/contents" || { echo "no textures"; failed=1; }
grep -q '^/usr/lib/lumigraf/Example/.*\.png$' "$work/contents" || { echo "no library pictures"; failed=1; }

dpkg-deb -f "$package" Depends | tee "$work/depends"
grep -q 'libqt6gui6' "$work/depends" || { echo "Depends lacks the Qt libraries"; failed=1; }
grep -q 'Exec=/usr/bin/lumigraf %f' < <(dpkg-deb --fsys-tarfile "$package" |
    tar -xO "./usr/share/applications/$id.desktop") || { echo "wrong Exec line"; failed=1; }

dpkg-deb -x "$package" "$work/root"
"$work/root/usr/bin/lumigraf-cli" --help >"$work/help.txt"
head -1 "$work/help.txt" | grep -q '^Usage: lumigraf-cli' || { echo "lumigraf-cli --help failed"; failed=1; }

if command -v lintian >/dev/null; then
    # Packages are built as root here; lintian only warns about that.
    lintian --tag-display-limit 0 --allow-root "$package" >"$work/lintian.log" 2>&1 || true
    cat "$work/lintian.log"
    if grep -q '^E: ' "$work/lintian.log"; then
        echo "lintian found errors"
        failed=1
    fi
else
    echo "lintian missing: not checked"
fi
exit $failed
