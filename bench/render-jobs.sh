#!/bin/sh
# The renderer on both cores. Many files: 20 one-minute stereo files rendered
# with -j 1 and with -j 2, wall-clock time and their ratio. One file: a
# one-minute file at 48 kHz (decoding and conversion read ahead on a thread
# of their own while the effect runs) against the same at 44.1 kHz. Each
# figure is the best of ROUNDS runs (default 3); the load average is printed
# with them, since other work on the machine slows every run.
#
# usage: bench/render-jobs.sh [BUILD_DIR]    (default: build)
set -eu
build=${1:-build}
renderer="$build/dualfilter-render"
rounds=${ROUNDS:-3}
if [ ! -x "$renderer" ]; then
  echo "render-jobs: no $renderer; build the project first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/out"
# Pink-ish noise would do as well: the effect's cost does not depend on it.
python3 - "$work" <<'PY'
import random, struct, sys, wave
work = sys.argv[1]
for rate in (44100, 48000):
    random.seed(rate)
    frames = bytearray()
    for _ in range(60 * rate):
        frames += struct.pack('<hh', random.randint(-8000, 8000), random.randint(-8000, 8000))
    with wave.open(f'{work}/m{rate // 1000}.wav', 'wb') as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)
PY
for i in $(seq -w 1 20); do cp "$work/m44.wav" "$work/in/take$i.wav"; done

now() { date +%s.%N; }
# best TIME_OF COMMAND...: the lowest wall-clock seconds of $rounds runs
best() {
  lowest=
  for round in $(seq "$rounds"); do
    start=$(now)
    "$@" >/dev/null
    took=$(echo "$(now) - $start" | bc -l)
    if [ -z "$lowest" ] || [ "$(echo "$took < $lowest" | bc -l)" = 1 ]; then lowest=$took; fi
  done
  printf '%.2f' "$lowest"
}

one=$(best "$renderer" -q -f -j 1 "$work"/in/*.wav "$work/out")
two=$(best "$renderer" -q -f -j 2 "$work"/in/*.wav "$work/out")
at44=$(best "$renderer" -q -f "$work/m44.wav" "$work/o44.wav")
at48=$(best "$renderer" -q -f "$work/m48.wav" "$work/o48.wav")

echo "| Render | Wall-clock [s] |"
echo "|:---|---:|"
echo "| 20 files of 1 min, -j 1 | $one |"
echo "| 20 files of 1 min, -j 2 | $two |"
echo "| 1 min at 44.1 kHz | $at44 |"
echo "| 1 min at 48 kHz (converted, read ahead) | $at48 |"
echo
printf -- '-j 2 is %.2f times as fast as -j 1; 48 kHz takes %.2f times as long as 44.1 kHz\n' \
  "$(echo "$one / $two" | bc -l)" "$(echo "$at48 / $at44" | bc -l)"
echo "load average during the run: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(nproc)"
