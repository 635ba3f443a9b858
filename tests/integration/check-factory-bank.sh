#!/bin/sh
# The committed factory bank is what its generator makes, byte for byte, and
# the test host loads it.
set -eu
generator=$1 host=$2 plugin=$3 bank=$4
made=$(mktemp --suffix=.fxb)
trap 'rm -f "$made"' EXIT
"$generator" "$plugin" "$made" >/dev/null
if ! cmp "$made" "$bank"; then
  echo "$bank differs from what make-factory-bank makes now; if the change is meant, run:"
  echo "  $generator $plugin $bank"
  exit 1
fi
out=$("$host" "$plugin" preset-load "$bank" programs)
for expected in 'preset: loaded a bank of 16 programs' ' 7 "Acid Ladder 1/16"' 'current: 0 "Slow Ladder Sweep"'; do
  case $out in *"$expected"*) ;; *) echo "missing: $expected"; echo "$out"; exit 1;; esac
done
