#!/usr/bin/env bash
# append_archive.sh <executable> <archive.zip> <output>
# Writes the executable with the ZIP archive appended and fixes the archive's offsets (zip -A), so
# readers that trust the stored offsets find the entries as well as those that search from the end.
set -euo pipefail
cat "$1" "$2" > "$3.tmp"
zip -q -A "$3.tmp"
chmod +x "$3.tmp"
mv "$3.tmp" "$3"
