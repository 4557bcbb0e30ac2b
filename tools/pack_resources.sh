#!/usr/bin/env bash
# pack_resources.sh <resources-folder> <archive.zip>
# Zips every resource file under its bare name (no folders), as the game looks them up.
set -euo pipefail
src=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find "$src" -type f ! -name CMakeLists.txt -print0 | while IFS= read -r -d '' f; do
  cp "$f" "$tmp/$(basename "$f")"
done
rm -f "$out"
(cd "$tmp" && zip -q -X -9 -r "$out.tmp" . && mv "$out.tmp" "$out")
