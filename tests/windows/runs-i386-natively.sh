#!/bin/sh
# Tells whether this machine's kernel runs 32-bit x86 Linux programs itself:
# exits 0 if so, 1 if they run only through an emulator or not at all, 2 if
# the probe could not be built. Quiet, and takes well under a second.
# usage: runs-i386-natively.sh
set -u
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
clang --target=i386-linux-gnu -nostdlib -static -ffreestanding -fno-stack-protector -O1 -Wall -Wextra -Werror \
  -o "$dir/probe" "$here/runs-i386-natively.c" || exit 2
# A kernel that refuses the program and an emulator that hangs both mean no.
timeout 5 "$dir/probe" 2> /dev/null || exit 1
