#!/bin/sh
# Instructions per frame of the engine's block loop, counted by callgrind:
# repeatable to the instruction, unlike timings on a shared machine. Two
# columns: DualFilterEngine::processBlock with what it inlines ("loop"), and
# with everything it calls besides, the filter designs and their maths
# included ("engine"). Needs valgrind.
# usage: bench/engine-instructions.sh BUILD_DIR
set -eu
build=$1 frames=88200 out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%-14s %8s %8s\n' setting loop engine
while IFS=: read -r name words; do
  # shellcheck disable=SC2086 # the settings are words
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/dualfilter-host" "$build/DualFilter.so" \
    $words resume process "$frames" > /dev/null 2>&1
  count() {
    callgrind_annotate "$@" "$out" | awk '/DualFilterEngine::processBlock/ { gsub(",", "", $1); print $1; exit }'
  }
  self=$(count) inclusive=$(count --inclusive=yes)
  awk -v s="$self" -v i="$inclusive" -v f="$frames" -v n="$name" 'BEGIN { printf "%-14s %8.1f %8.1f\n", n, s / f, i / f }'
done <<'SETTINGS'
first-program:
unmodulated:set 3 0.5 set 19 0.5
followers:set 8 0.2 set 24 0.9
tracking:set 3 0.5 set 19 0.5 set 8 0.9 set 24 0.2 set 29 1
modulated:set 2 0.3 set 18 0.4 set 3 0.8 set 8 0.2
parallel-moog:set 30 1 set 33 2 set 20 12 set 1 0.8
SETTINGS
