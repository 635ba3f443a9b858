#!/bin/sh
# The LMMS stage, run on demand (slow, and not in CI): a real Windows VST 2
# host, LMMS 1.2.2 with its Wine-based VST server, runs the 32-bit DLL on a
# short file with a few settings, and every render must hold, sample for
# sample up to the input's end, what dualfilter-render makes of the same file
# and settings in LMMS's 256-frame blocks. Debian's LMMS with VST support is
# an i386 build; where the kernel runs no 32-bit x86 code itself, LMMS and
# its 32-bit Wine run in qemu-i386.
# The host harness is ../shared/tools/lmms-host beside the repository, or the
# folder LMMS_HOST_DIR names.
# usage: lmms-tests.sh [CASE...]   (default: every case below)
set -eu
# LMMS under qemu-i386, when its VST server does not answer in time, ends
# every process it may signal: run the stage in a PID namespace of its own,
# where this shell is the init that such a signal spares.
if [ "${LMMS_TESTS_ISOLATED:-}" != 1 ]; then
  LMMS_TESTS_ISOLATED=1 exec unshare --pid --fork --mount-proc "$0" "$@"
fi
cd "$(dirname "$0")/.."
start=$(date +%s)
harness=${LMMS_HOST_DIR:-../shared/tools/lmms-host}
[ -x "$harness/render.sh" ] ||
  { echo "lmms-tests: no LMMS host harness at $harness (set LMMS_HOST_DIR to its folder)" >&2; exit 1; }

# lmms:i386 replaces Debian's amd64 lmms, which has no VST support; wine64
# stays for the 64-bit Windows stage.
scripts/install-packages.sh
scripts/install-packages.sh lmms:i386 lmms-vst-server:i386 wine wine32:i386 python3-numpy sox
if ! tests/windows/runs-i386-natively.sh; then
  scripts/install-packages.sh qemu-user-static
  scripts/register-qemu-i386.sh
fi
# Wine under qemu needs the low 4 GB of the emulated address space reserved
# up front; natively nothing reads this.
export QEMU_RESERVED_VA=0xffff0000

linux=build-lmms
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF
cmake --build "$linux" -j"$(nproc)" --target dualfilter-render
scripts/windows-build.sh 32
tests/windows/check-pe.sh build-win32/DualFilter.dll pei-i386

out=$linux/lmms-results
mkdir -p "$out"
# The harness's work folder, and in it the Wine prefix it uses: a 32-bit
# one, booted here in a session kept for every render (the harness would make
# a 64-bit prefix, whose 32-bit half it sets up emulated, past its own wait).
export LMMS_WORK="$PWD/$linux/lmms-work" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX="$LMMS_WORK/wineprefix"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
wine_start=$(date +%s)
scripts/boot-wine32.sh "$linux/wineboot.log"
echo "Wine session ready after $(($(date +%s) - wine_start)) s"
# Two seconds of the demo's drums and chords between half a second and a
# second of silence. The reference runs the effect on silence before the
# file (its pre-roll), so its settings are in place from the first frame; an
# effect that LMMS first runs when the file starts glides there from the
# program's values over 0.3 s. The lead-in hides that: both give silence and
# hold the same bits when the music starts (without its pre-roll the
# reference gives the same samples in every case here), and both start the
# LFOs with the file. At the end LMMS renders a little past the input and
# ends it its own way.
"$linux/dualfilter-render" -q -f -o "$out/demo.wav" --bits float
sox -V1 "$out/demo-dry.wav" -b 32 -e floating-point "$out/input.wav" trim 0 2 pad 0.5 1

# name, then the harness's settings: a program alone; a program, then
# a resonant filter type above 1 and its resonance as parameters; an LFO
# synced to a tempo that is not the default; the envelope follower opening a
# band-pass. Values are exact in binary, so that LMMS's reading of the text
# and ours give the same float.
cases='
program    --program 2
resonant   --program 5 --param 33=6 --param 1=0.75 --param 0=0.5
synced-lfo --bpm 140 --param 33=2 --param 0=0.375 --param 1=0.5 --param 12=0.625 --param 6=0.375 --param 3=0.875
follower   --param 33=13 --param 0=0.25 --param 1=0.5 --param 8=0.875 --param 9=0.125 --param 10=0.5
'

passed=0 failed=0
while read -r name settings; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  case_start=$(date +%s)
  rm -f "$out/$name.txt"
  # The same settings in the same order: LMMS selects the program, then sets
  # each parameter; -p and -s do the same.
  reference=$(echo "$settings" | sed 's/--program /-p /g; s/--param /-s /g; s/--bpm /-t /g')
  # shellcheck disable=SC2086 # the settings are words
  "$linux/dualfilter-render" -q -f --block 256 --bits float $reference "$out/input.wav" "$out/$name-linux.wav"
  # shellcheck disable=SC2086
  if "$harness/render.sh" build-win32/DualFilter.dll "$out/input.wav" "$out/$name-lmms.wav" $settings \
       > "$out/$name-lmms.log" 2>&1 &&
     python3 tests/lmms/compare-renders.py "$out/input.wav" "$out/$name-linux.wav" "$out/$name-lmms.wav" \
       > "$out/$name.txt"; then
    passed=$((passed + 1)) verdict=ok
  else
    failed=$((failed + 1)) verdict=FAILED
    # Under emulation LMMS gives up on its VST server after 30 s, and its
    # log says why.
    [ -s "$out/$name.txt" ] ||
      grep -a -h -m1 -e "did not connect" -e "could not load" "$LMMS_WORK/lmms.log" "$out/$name-lmms.log" \
        > "$out/$name.txt" || tail -1 "$out/$name-lmms.log" > "$out/$name.txt"
  fi
  echo "$name: $verdict, $(tail -1 "$out/$name.txt") ($(($(date +%s) - case_start)) s)"
done <<EOF
$cases
EOF
echo "LMMS stage: $passed passed, $failed failed in $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
