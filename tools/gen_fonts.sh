#!/usr/bin/env bash
# gen_fonts.sh: builds tools/fontgen and renders the bitmap fonts of the game into resources/fonts/.
# The TrueType sources come from Debian's fonts-dejavu-core (see tools/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FONTGEN_BUILD:-$root/build/fontgen}
out=$root/resources/fonts
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

cmake -S "$root/tools/fontgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j3 >/dev/null
mkdir -p "$out"

ascii=$(python3 -c 'print("".join(chr(c) for c in range(32, 127)))')
german="ÄÖÜäöüß"

# HUD counters and bitmap texts: white fill (tinted by the game), dark outline.
"$build/fontgen" "$bold" 40 "$ascii$german" "$out/scifly_40" ffffff dfe6ff 141a3c 2
# Floating points of the bottle and trouble games: golden digits.
"$build/fontgen" "$bold" 40 "0123456789+-x/:" "$out/playtime_40" fff6b0 ff9a1c 3a1606 3
# Move limits on puzzle stones.
"$build/fontgen" "$bold" 28 "0123456789-" "$out/limit_28" ffffff ffe6a0 101010 3
echo "wrote scifly_40, playtime_40 and limit_28 into $out"
