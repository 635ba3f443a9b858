#!/bin/sh
# Builds everything and runs the main job: the offline renderer on its
# embedded demo, writing audio next to a dry copy.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
./build/dualfilter-host ./build/DualFilter.so info
