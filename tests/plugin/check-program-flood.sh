#!/bin/sh
# A host that switches programs many times while no audio runs (building a
# preset list, scrolling while stopped) must leave the effect playing exactly
# what it plays without those switches.
# usage: check-program-flood.sh DUALFILTER-HOST PLUGIN BANK.fxb
set -eu
host=$1 plugin=$2 bank=$3
switches=""
i=0
while [ $i -lt 300 ]; do
  switches="$switches program $((i % 16))"
  i=$((i + 1))
done
# shellcheck disable=SC2086 # the switches are separate words
flooded=$("$host" "$plugin" preset-load "$bank" $switches program 5 resume process 44100 digest | tail -n 1)
plain=$("$host" "$plugin" preset-load "$bank" program 5 resume process 44100 digest | tail -n 1)
if [ "$flooded" != "$plain" ]; then
  echo "after 300 program changes: $flooded; without them: $plain" >&2
  exit 1
fi
echo "same output after 300 program changes: $plain"
