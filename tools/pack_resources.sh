#!/usr/bin/env bash
# pack_resources.sh <resources-folder> <archive.zip>
# Zips every resource file under its bare name (no folders), as the game looks them up, plus the
# TrueType fonts taken from the system's Debian font packages under the names game.ini uses.
# Two files with the same bare name would shadow each other in the archive, so that is an error.
set -euo pipefail
src=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name in the archive -> system font file (fonts-dejavu-core, fonts-droid-fallback)
declare -A fonts=(
  [scifly.ttf]=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  [droid_fallback.ttf]=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
)

while IFS= read -r -d '' f; do
  name=$(basename "$f")
  if [ -e "$tmp/$name" ]; then
    echo "pack_resources: two resources are named $name" >&2
    exit 1
  fi
  cp "$f" "$tmp/$name"
done < <(find "$src" -type f ! -name CMakeLists.txt ! -name '*.md' -print0)

for name in "${!fonts[@]}"; do
  file=${fonts[$name]}
  if [ ! -f "$file" ]; then
    echo "pack_resources: missing $file (run tools/setup.sh)" >&2
    exit 1
  fi
  cp "$file" "$tmp/$name"
done

rm -f "$out"
# Images and fonts are stored as they are: PNG data is deflated already, and a font read at start-up is then
# copied out instead of inflated, for a few hundred kilobytes more on disk.
(cd "$tmp" && zip -q -X -9 -r "$out.tmp" . -x '*.png' '*.ttf' && zip -q -X -0 -r "$out.tmp" . -i '*.png' '*.ttf' &&
  mv "$out.tmp" "$out")
