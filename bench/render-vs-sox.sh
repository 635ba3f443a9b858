#!/bin/sh
# Whole-file figure: the cost of rendering one minute of stereo 44.1 kHz audio
# from the command line, I/O included. dualfilter-render on the plug-in's
# first program and on its demo program (both units modulated: unit 1 by its
# LFO, unit 2 by its envelope follower), next to sox running two cascaded
# low-pass biquads on the same file, and sox copying it (the I/O alone).
# Prints markdown tables.
#
# With perf: the commands take turns, ROUNDS rounds (default 5) of
# `perf stat -r 5` each, and each command's lowest round mean counts, so that
# a machine whose speed drifts over minutes slows every command alike; the
# table gives processor time and wall-clock time. Without perf: hyperfine's
# wall-clock table when installed, else the mean and best of runs.
#
# usage: bench/render-vs-sox.sh [BUILD_DIR]    (default: build)
set -eu
build=${1:-build}
renderer="$build/dualfilter-render"
rounds=${ROUNDS:-5}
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
copy="sox $work/in.wav $work/copy.wav"

if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
  for round in $(seq "$rounds"); do
    for command in first modulated lowpass copy; do
      eval "line=\$$command"
      # task-clock in ms and the CPUs utilised, from which the elapsed time follows
      # shellcheck disable=SC2086
      perf stat -x, -e task-clock -r 5 $line 2>&1 >/dev/null |
        awk -F, -v name="$command" '/task-clock/ { print name, $1, $1 / $7 }'
    done
  done >"$work/times.txt"
  echo "| Command | CPU time [s] | Wall-clock [s] |"
  echo "|:---|---:|---:|"
  for command in first modulated lowpass copy; do
    case $command in
      first) label="dualfilter-render in.wav out.wav (first program)" ;;
      modulated) label="dualfilter-render -p demo in.wav out.wav (both units modulated)" ;;
      lowpass) label="sox in.wav out.wav lowpass 1000 lowpass 2000" ;;
      copy) label="sox in.wav out.wav (the I/O alone)" ;;
    esac
    awk -v name="$command" -v label="$label" '$1 == name {
        if (cpu == "" || $2 < cpu) cpu = $2
        if (wall == "" || $3 < wall) wall = $3 }
      END { printf "| `%s` | %.3f | %.3f |\n", label, cpu / 1000, wall / 1000 }' "$work/times.txt"
  done
  exit 0
fi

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
