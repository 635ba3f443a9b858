#!/bin/sh
# Instructions per frame of the engine's block loop (DualFilterEngine::processBlock,
# its own and what it inlines), counted by callgrind: repeatable to the
# instruction, unlike timings on a shared machine. Needs valgrind.
# usage: bench/engine-instructions.sh BUILD_DIR
set -eu
build=$1 frames=88200 out=$(mktemp)
trap 'rm -f "$out"' EXIT
while IFS=: read -r name words; do
  # shellcheck disable=SC2086 # the settings are words
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/dualfilter-host" "$build/DualFilter.so" \
    $words resume process "$frames" > /dev/null 2>&1
  self=$(callgrind_annotate "$out" | awk '/DualFilterEngine::processBlock/ { gsub(",", "", $1); print $1; exit }')
  printf '%-14s %s\n' "$name" "$(awk -v n="$self" -v f="$frames" 'BEGIN { printf "%.1f", n / f }')"
done <<'SETTINGS'
first-program:
unmodulated:set 3 0.5 set 19 0.5
followers:set 8 0.2 set 24 0.9
modulated:set 2 0.3 set 18 0.4 set 3 0.8 set 8 0.2
parallel-moog:set 30 1 set 33 2 set 20 12 set 1 0.8
SETTINGS
