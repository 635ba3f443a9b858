#!/bin/sh
# Cross-builds the Windows plug-in DLL and test host with mingw-w64.
# usage: windows-build.sh 32|64   (into build-win32 or build-win64)
set -eu
cd "$(dirname "$0")/.."
case ${1:-} in
  32) arch=i686 ;;
  64) arch=x86_64 ;;
  *) echo "usage: $0 32|64" >&2; exit 2 ;;
esac
dir=build-win$1
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF -DDUALFILTER_BUILD_RENDER=OFF
cmake --build "$dir" -j"$(nproc)" --target DualFilter dualfilter-host
