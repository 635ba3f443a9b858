#!/bin/sh
# The Windows stage of the tests: cross-builds the 32-bit and 64-bit plug-in
# DLLs and test hosts, checks the DLLs' export and import tables, and runs the
# 64-bit test host under 64-bit Wine through the scenarios of
# tests/windows/scenarios.sh, which must print exactly what the Linux build
# prints; then checks the toolkit's Win32 window under Wine and Xvfb, and
# requires the 64-bit DLL's editor, opened in a real window there, to show
# exactly the pixels the Linux build draws headless. The 32-bit DLL runs
# under Wine in scripts/windows32-tests.sh.
# usage: windows-tests.sh [LINUX_BUILD]   (an existing Linux build directory;
#                                          build-wincheck is made otherwise)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-packages.sh

linux=${1:-build-wincheck}
if [ $# -eq 0 ]; then
  cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF
fi
cmake --build "$linux" -j"$(nproc)" --target DualFilter dualfilter-host headless-editor-capture
scripts/windows-build.sh 32
scripts/windows-build.sh 64 win32-gui-check win32-editor-capture
tests/windows/check-pe.sh build-win32/DualFilter.dll pei-i386
tests/windows/check-pe.sh build-win64/DualFilter.dll pei-x86-64

# The wine launcher would try the 32-bit loader first: call the 64-bit one.
export WINELOADER=/usr/lib/wine/wine64 WINDOWS_RUN=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/build-win64/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Where 32-bit Wine is installed too (scripts/windows32-tests.sh), a new
# prefix would also set up its 32-bit half, which runs emulated here and takes
# minutes. This stage runs no 32-bit program: make qemu refuse them at once.
export QEMU_RESERVED_VA=none
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
wine_start=$(date +%s)
"$WINELOADER" wineboot --init > /dev/null 2>&1
tests/windows/compare-with-linux.sh build-win64/wine-results "$linux" build-win64
# The toolkit's Win32 window and the plug-in's editor in a real window
# system; a Wine session started without a display must not serve them.
/usr/lib/wine/wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
  '"$WINELOADER" build-win64/win32-gui-check.exe resources/bitmaps &&
   "$WINELOADER" build-win64/win32-editor-capture.exe "Z:$PWD/build-win64/DualFilter.dll" build-win64/editor-windows.bmp
   status=$?; /usr/lib/wine/wineserver -k; exit $status'
"$linux/headless-editor-capture" build-win64/editor-linux.bmp build-win64/editor-windows.bmp
echo "Windows stage: $(($(date +%s) - start)) s, of which Wine $(($(date +%s) - wine_start)) s"
