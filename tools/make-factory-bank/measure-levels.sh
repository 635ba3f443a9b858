#!/bin/sh
# The level of each factory program relative to the dry signal, on ordinary
# music: the renderer's demo (drums and chords, about -21 dBFS RMS, peaks at
# 0.7) rendered dry, then through each program of the bank. Each program's
# "Vol" in FactoryPrograms.cpp is set so that this reads within a few dB of 0.
# usage: measure-levels.sh [BANK.fxb] [RENDERER]   (from the repository root)
set -eu
bank=${1:-presets/DualFilter-Factory.fxb}
render=${2:-build/dualfilter-render}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$render" -q -o "$work/demo.wav" --bits 16
program=0
while [ $program -lt 16 ]; do
  "$render" -q --load "$bank" -p $program --bits 16 "$work/demo-dry.wav" "$work/p$program.wav"
  program=$((program + 1))
done
python3 - "$work" <<'PY'
import math, struct, sys, wave
def rms(path):
    with wave.open(path, 'rb') as w:
        data = w.readframes(w.getnframes())
    samples = struct.unpack('<%dh' % (len(data) // 2), data)
    return math.sqrt(sum(s * s for s in samples) / len(samples)), max(abs(s) for s in samples) / 32768
work = sys.argv[1]
dry, _ = rms(work + '/demo-dry.wav')
for program in range(16):
    wet, peak = rms('%s/p%d.wav' % (work, program))
    print('program %2d: %+5.1f dB relative to dry, peak %.3f' % (program, 20 * math.log10(wet / dry), peak))
PY
