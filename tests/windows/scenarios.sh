#!/bin/sh
# Test-host scripts that the Windows builds must answer exactly as the Linux
# build does. Prints one scenario a line: its name, then the commands.
# Together they touch every parameter, program, filter type, routing, LFO
# shape and sync, follower mode, MIDI message and hostile input.
# usage: scenarios.sh WINDOWS_BUILD   (where the saved-state files go)
set -eu
windows=${1:?usage: scenarios.sh WINDOWS_BUILD}

scenario() { echo "$*"; }
seq_words() { i=$1; while [ "$i" -le "$2" ]; do printf '%s ' "$i"; i=$((i + 1)); done; }

# Unit 1 or 2 through all fifteen types, its cutoff at three positions, with
# LFO and follower modulation so the coefficients see many arguments.
unit_types() {
  cutoff=$1 reso=$2 lfo_amount=$3 type=$4
  for t in $(seq_words 0 14); do
    printf 'set %s %s ' "$type" "$t"
    for c in 0.1 0.55 0.97; do printf 'set %s %s process 2205 digest ' "$cutoff" "$c"; done
  done
  printf 'set %s 0.9 set %s 0.85 ' "$reso" "$lfo_amount"
  for t in $(seq_words 0 14); do printf 'set %s %s process 2205 digest ' "$type" "$t"; done
}

scenario record info programs params
scenario defaults resume process 88200 digest params

words="resume"
for p in $(seq_words 0 15); do words="$words program $p process 11025 digest params"; done
scenario programs "$words" programs

scenario unit1-types set 21 0 set 1 0.6 set 2 0.4 set 3 0.7 set 8 0.8 resume "$(unit_types 0 1 3 33)" params
scenario unit2-types set 5 0 set 17 0.6 set 18 0.4 set 19 0.3 set 24 0.2 resume "$(unit_types 16 17 19 20)" params

words="set 30 1 set 1 0.8 set 17 0.75 resume"
for t in $(seq_words 0 14); do
  words="$words set 33 $t set 20 $((14 - t)) process 2205 digest set 30 0 process 2205 digest set 30 1"
done
scenario routing "$words" params

# LFO shapes and every sync length, free-running and tempo-synced.
words="set 3 0.9 set 19 0.1 resume"
for tempo in 120 93.5 0 240; do
  words="$words tempo $tempo"
  for shape in 0 0.3 0.55 0.99; do
    for sync in $(seq_words 0 14); do
      s=$(echo "$sync" | awk '{print $1 / 14 + 0.001}')
      words="$words set 12 $shape set 28 $shape set 6 $s set 22 $s"
      words="$words process 1103 digest"
    done
  done
  words="$words set 2 0.02 set 18 0.9 process 2205 digest midi 0xB0 16 0 process 2205 digest set 2 0.5"
done
scenario lfo "$words" params

words="resume"
for amt in 0 0.25 0.5 0.93; do
  for att in 0.01 0.4 1; do
    for rel in 0.02 0.5 1; do
      words="$words set 8 $amt set 9 $att set 10 $rel set 24 $amt set 25 $rel set 26 $att process 1103 digest"
    done
  done
  for mode in 0 1; do words="$words set 11 $mode set 27 $mode set 29 $mode process 4410 digest"; done
done
scenario followers "$words" params

words="resume"
for drive in 0 0.05 0.3 1; do
  for shape in 0 0.5 1; do
    for vol in 0.1 0.31622776 1; do
      words="$words set 13 $drive set 14 $shape set 15 $vol set 7 0.05 set 23 1 process 1103 digest"
    done
  done
done
scenario drive-output "$words" set 7 1 set 23 1 set 15 1 set 13 1 process 44100 digest params

words="resume"
for n in 0 24 60 100 127; do
  words="$words midi 0x90 $n 100 process 1103 digest midi 0x91 $((127 - n)) 64 process 1103 digest get 0 get 16"
done
for v in 0 1 64 127; do
  words="$words midi 0xB0 1 $v midi 0xB0 74 $v process 1103 digest get 0 get 16"
done
for n in 35 36 41 51 52; do words="$words midi 0x9E $n 1 process 1103 digest get 4"; done
scenario midi "$words" midi 0x90 72 0 midi 0x80 60 0 midi 0xB0 16 0 midi 0x9E 40 0 \
  midi 0xF0 0x7F 0x7F midi 0x95 200 255 process 4410 digest params programs

scenario names name Bass program 3 name Renamed_far_beyond_the_twenty_three_characters program 0 programs \
  params

scenario link-free-envelope resume set 31 1 set 0 0.3 set 16 0.7 process 4410 digest set 0 0.6 \
  process 4410 digest get 16 set 32 1 process 4410 digest set 31 0 set 32 0 process 4410 digest params

scenario hostile-input resume set 0 nan set 0 inf set 0 -inf set 0 1e30 set 1 -1e30 set 33 1e9 set 20 -5 \
  process 4410 digest set 33 15 set 20 nan set 12 -3 set 6 7 process 4410 digest set 99 0.5 set -1 0.5 \
  set 42 0.7 get 42 get 99 get -3 program 99 program -1 program 16 tempo 1e-3 process 4410 digest \
  tempo 1e6 process 4410 digest tempo -1 process 4410 1 digest process 4410 3 digest process 8192 4096 \
  digest process 1 digest params programs

words="resume"
for v in 0 0.1 0.33 0.5 0.77 1; do
  for p in $(seq_words 0 42); do words="$words set $p $v process 256 digest"; done
  words="$words params"
done
scenario parameter-sweep "$words"

# One run through every filter type of both units, MIDI and programs: the
# scenario the slow 32-bit stage runs.
words="resume"
for t in $(seq_words 0 14); do
  words="$words set 33 $t set 20 $((14 - t)) midi 0x90 $((40 + 4 * t)) 90 midi 0x91 $((90 - 3 * t)) 90"
  words="$words program $t set 33 $t set 20 $((14 - t)) set 30 $((t % 2)) process 2940 digest"
done
scenario tour "$words" midi 0xB0 1 30 midi 0xB0 74 100 midi 0xB0 16 0 midi 0x9E 51 1 process 4410 digest \
  params programs

# Saved state: the factory bank, made by the Linux build, loads; then every
# program's chunk and the bank's must have the same bytes on every build, and
# a state written here loads back the same. The files go beside the Windows build,
# so the 32-bit and 64-bit stages each write their own.
words="preset-load presets/DualFilter-Factory.fxb chunk-get bank $windows/state-bank.chunk"
for p in 0 5 11; do words="$words program $p chunk-get program $windows/state-program.chunk resume process 4410 digest"; done
scenario saved-state "$words" set 0 0.3 set 33 12 name Scenario chunk-get bank $windows/state-bank.chunk \
  chunk-set bank $windows/state-bank.chunk programs params process 4410 digest
