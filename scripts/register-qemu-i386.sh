#!/bin/sh
# Lets this machine run 32-bit x86 programs: its kernel runs none itself, so
# qemu-i386 is registered with binfmt_misc for them (needs root and the
# package qemu-user-static). The entry stays until the machine restarts.
set -eu
binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
if [ ! -e "$binfmt/qemu-i386" ]; then
  # 32-bit x86 ELF executables (e_machine 3 or 6); F opens qemu now, so the
  # entry works in any mount namespace.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" > "$binfmt/register"
fi
