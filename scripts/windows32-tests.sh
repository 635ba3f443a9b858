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
scripts/install-packages.sh
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed" ||
   ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q "install ok installed"; then
  dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386 qemu-user-static
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
if [ ! -e "$binfmt/qemu-i386" ]; then
  # 32-bit x86 ELF executables (e_machine 3 or 6); F opens qemu now, so the
  # entry works in any mount namespace. It stays until the machine restarts.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" > "$binfmt/register"
fi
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
# Every emulated Wine process takes about a minute to start, and a session
# starts several services: keep one session for the whole run.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
wine_start=$(date +%s)
# A new prefix's first boot outlasts the loader's wait for it; the next try
# waits for the same boot to finish.
tries=0
until "$WINELOADER" wineboot --init > build-win32/wineboot.log 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 3 ] || { echo "Wine did not start:"; tail -20 build-win32/wineboot.log; exit 1; }
done
echo "Wine session ready after $(($(date +%s) - wine_start)) s"
[ $# -gt 0 ] || set -- tour
tests/windows/compare-with-linux.sh build-win32/wine-results "$linux" build-win32 "$@"
echo "32-bit Windows stage: $(($(date +%s) - start)) s, of which Wine $(($(date +%s) - wine_start)) s"
