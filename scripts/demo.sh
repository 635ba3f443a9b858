#!/bin/sh
# Builds everything and runs the main job: the offline renderer on its
# embedded demo, writing out/dualfilter-demo.wav beside the dry
# out/dualfilter-demo-dry.wav, out/dualfilter-demo.png, the spectrograms of
# both, and out/dualfilter-editor.png, the editor's panel on the demo program.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
mkdir -p out
./build/dualfilter-render --output out/dualfilter-demo.wav --plot out/dualfilter-demo.png \
  --panel out/dualfilter-editor.png
