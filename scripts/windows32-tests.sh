#!/bin/sh
# The 32-bit Windows stage: the 32-bit test host under 32-bit Wine drives the
# 32-bit DLL through scenarios of tests/windows/scenarios.sh and must print
# exactly what the Linux build prints. Where the kernel runs no 32-bit x86 code
# itself (tests/windows/runs-i386-natively.sh), the 32-bit Wine runs in
# qemu-i386, registered with binfmt_misc; every Wine process then takes about
# a minute to start, which is why CI runs this stage only where the code runs
# natively (scripts/test.sh).
# usage: windows32-tests.sh [--linux-build DIR] [--native-only] [all | SCENARIO...]
#   DIR: an existing Linux build (build-wincheck is made otherwise);
#   --native-only: skip the stage, saying why, where the code runs emulated;
#   scenarios: default tour, the one through every filter type, MIDI and programs
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
linux="" native_only=no
while :; do
  case ${1:-} in
    --linux-build) linux=${2:?--linux-build needs a directory}; shift 2 ;;
    --native-only) native_only=yes; shift ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- tour
[ "$*" != all ] || set --

scripts/install-packages.sh
native=0
tests/windows/runs-i386-natively.sh || native=$?
[ "$native" -le 1 ] || { echo "The 32-bit probe did not build"; exit "$native"; }
if [ "$native" -eq 0 ]; then
  echo "32-bit x86 code runs natively"
  # No qemu here: an entry for it in binfmt_misc would take every 32-bit
  # program from the kernel.
  scripts/install-packages.sh wine32:i386
elif [ "$native_only" = yes ]; then
  echo "32-bit Windows stage skipped: this machine runs 32-bit x86 code only through emulation;" \
    "run scripts/windows32-tests.sh on demand"
  exit 0
else
  echo "32-bit x86 code runs emulated, in qemu-i386"
  scripts/install-packages.sh wine32:i386 qemu-user-static
  scripts/register-qemu-i386.sh
  # Wine needs the low 4 GB of the emulated address space reserved up front.
  export QEMU_RESERVED_VA=0xffff0000
fi

if [ -z "$linux" ]; then
  linux=build-wincheck
  cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF
fi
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
tests/windows/compare-with-linux.sh build-win32/wine-results "$linux" build-win32 "$@"
echo "32-bit Windows stage: $(($(date +%s) - start)) s, of which Wine $(($(date +%s) - wine_start)) s"
