#!/bin/sh
# The 32-bit Windows stage, run on demand (slow, and not in CI): the 32-bit
# test host under 32-bit Wine drives the 32-bit DLL through the scenario that
# touches every filter type, MIDI and programs, and must print exactly what
# the Linux build prints. This kernel runs no 32-bit x86 code itself, so the
# 32-bit Wine runs in qemu-i386, registered with binfmt_misc.
# usage: windows32-tests.sh [SCENARIO...]   (default: tour; see tests/windows/scenarios.sh)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-packages.sh wine32:i386 qemu-user-static
scripts/register-qemu-i386.sh
# Wine needs the low 4 GB of the emulated address space reserved up front.
export QEMU_RESERVED_VA=0xffff0000

linux=build-wincheck
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF
cmake --build "$linux" -j"$(nproc)" --target DualFilter dualfilter-host
scripts/windows-build.sh 32
tests/windows/check-pe.sh build-win32/DualFilter.dll pei-i386

export WINEARCH=win32 WINELOADER=/usr/lib/wine/wine WINDOWS_RUN=/usr/lib/wine/wine
export WINEPREFIX="$PWD/build-win32/wineprefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
wine_start=$(date +%s)
scripts/boot-wine32.sh build-win32/wineboot.log
echo "Wine session ready after $(($(date +%s) - wine_start)) s"
[ $# -gt 0 ] || set -- tour
tests/windows/compare-with-linux.sh build-win32/wine-results "$linux" build-win32 "$@"
echo "32-bit Windows stage: $(($(date +%s) - start)) s, of which Wine $(($(date +%s) - wine_start)) s"
