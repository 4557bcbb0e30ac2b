#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game ("-w800 -h600").
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target packed_game
exec build/brelloquin "$@"
