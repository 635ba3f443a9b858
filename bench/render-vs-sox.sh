#!/bin/sh
# Whole-file figure: seconds to render one minute of stereo 44.1 kHz audio
# from the command line, I/O included. dualfilter-render on the plug-in's
# first program and on its demo program (both units modulated: unit 1 by its
# LFO, unit 2 by its envelope follower), next to sox running two cascaded
# low-pass biquads on the same file. Prints a markdown table.
#
# usage: bench/render-vs-sox.sh [BUILD_DIR]    (default: build)
# Uses hyperfine when installed, else the mean and best of repeated runs.
set -eu
build=${1:-build}
renderer="$build/dualfilter-render"
runs=20
if [ ! -x "$renderer" ]; then
  echo "render-vs-sox: no $renderer; build the project first" >&2
  exit 2
fi
command -v sox >/dev/null || { echo "render-vs-sox: sox is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 24-bit in and out, so that sox adds no dither of its own.
sox -n -r 44100 -c 2 -b 24 "$work/in.wav" synth 60 pinknoise vol 0.5

first="$renderer -q $work/in.wav $work/first.wav"
modulated="$renderer -q -p demo $work/in.wav $work/modulated.wav"
lowpass="sox $work/in.wav $work/sox.wav lowpass 1000 lowpass 2000"

if command -v hyperfine >/dev/null; then
  hyperfine -N --style none --warmup 2 --runs "$runs" --export-markdown "$work/table.md" \
    -n "dualfilter-render, first program" "$first" \
    -n "dualfilter-render, both units modulated (-p demo)" "$modulated" \
    -n "sox lowpass 1000 lowpass 2000" "$lowpass" >/dev/null
  cat "$work/table.md"
  exit 0
fi

now() { date +%s.%N; }
measure() { # NAME COMMAND: a table row with the mean and best of $runs runs
  name=$1
  shift
  "$@" >/dev/null # warm-up
  times=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    start=$(now)
    "$@" >/dev/null
    times="$times $(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
    i=$((i + 1))
  done
  echo "$times" | awk -v name="$name" '{ best = $1; sum = 0
    for (i = 1; i <= NF; i++) { sum += $i; if ($i < best) best = $i }
    printf "| %s | %.3f | %.3f |\n", name, sum / NF, best }'
}
echo "| Command | Mean [s] | Best [s] |"
echo "|:---|---:|---:|"
measure "dualfilter-render, first program" $first
measure "dualfilter-render, both units modulated (-p demo)" $modulated
measure "sox lowpass 1000 lowpass 2000" $lowpass
