#!/bin/sh
# The output bits of one scenario that touches every filter type, both
# routings, LFO, follower and MIDI control, tempo sync and odd block sizes.
# Optimisations must leave them as they are; a deliberate change of the
# sound updates the digest in the same commit.
set -eu
host=$1 plugin=$2
expected="digest: d2d79544d2d88ae1 after 45000 frames"
actual=$("$host" "$plugin" resume process 3000 \
  set 3 0.8 set 2 0.3 set 8 0.2 set 24 0.9 set 29 1 process 5000 \
  set 33 1 process 2000 set 33 2 set 20 5 process 2000 set 33 3 set 20 13 set 30 1 process 3000 \
  set 33 4 set 20 14 process 2000 set 33 6 set 20 7 set 1 0.7 process 2000 set 33 8 set 20 9 process 3000 \
  set 33 10 set 20 11 set 21 0 process 2000 set 33 12 set 5 0 set 21 1 process 2000 \
  set 13 0.4 set 14 0.3 process 3000 \
  midi 0x90 60 100 midi 0xB0 16 1 process 1000 midi 0x9E 40 1 process 3000 set 6 0.5 tempo 133 process 4000 \
  set 30 0 set 33 0 set 20 0 set 3 0.5 set 19 0.5 set 8 0.5 set 24 0.5 process 3000 7 \
  set 0 0.2 set 16 0.6 process 5000 3 digest)
if [ "$actual" != "$expected" ]; then
  echo "expected $expected"; echo "got      $actual"; exit 1
fi
