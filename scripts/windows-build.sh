#!/bin/sh
# Cross-builds the Windows plug-in DLL and test host with mingw-w64.
# usage: windows-build.sh 32|64 [TARGET...]   (into build-win32 or build-win64;
#                                             the targets beside those two)
set -eu
cd "$(dirname "$0")/.."
width=${1:-}
case $width in
  32) arch=i686 ;;
  64) arch=x86_64 ;;
  *) echo "usage: $0 32|64" >&2; exit 2 ;;
esac
shift
dir=build-win$width
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF -DDUALFILTER_BUILD_RENDER=OFF
cmake --build "$dir" -j"$(nproc)" --target DualFilter dualfilter-host "$@"
