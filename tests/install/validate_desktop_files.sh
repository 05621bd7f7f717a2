#!/usr/bin/env bash
# Checks the desktop entry with desktop-file-validate or the metainfo with appstreamcli.
#   validate_desktop_files.sh desktop FILE | metainfo FILE
# Exits 77 (skipped) when the tool is not installed.
set -euo pipefail
kind=$1
file=$2
case "$kind" in
desktop)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate missing"; exit 77; }
    out=$(desktop-file-validate "$file" 2>&1) || { echo "$out"; exit 1; }
    # Hints are advice; anything else it prints is a fault.
    if grep -v ': hint: ' <<<"$out" | grep -q .; then
        echo "$out"
        exit 1
    fi
    ;;
metainfo)
    command -v appstreamcli >/dev/null || { echo "appstreamcli missing"; exit 77; }
    appstreamcli validate --no-net --explain "$file"
    ;;
*)
    echo "usage: $0 desktop|metainfo FILE" >&2
    exit 2
    ;;
esac
