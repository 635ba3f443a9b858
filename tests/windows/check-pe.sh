#!/bin/sh
# A Windows plug-in DLL must be of the expected machine, export exactly
# `main` (undecorated: no underscore, no @n), and import only DLLs every
# Windows has, so no compiler runtime needs to be shipped beside it.
# usage: check-pe.sh DLL pei-i386|pei-x86-64
set -eu
dll=$1 format=$2
headers=$(x86_64-w64-mingw32-objdump -p "$dll")
status=0
case $headers in
  *"file format $format"*) ;;
  *) echo "$dll: not $format"; status=1 ;;
esac
exports=$(echo "$headers" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
if [ "$exports" != "main" ]; then
  echo "$dll exports:"; echo "${exports:-(nothing)}"; status=1
fi
imports=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
for import in $imports; do
  case $(echo "$import" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | comdlg32.dll | msimg32.dll | msvcrt.dll) ;;
    *) echo "$dll imports $import, which is no system DLL"; status=1 ;;
  esac
done
[ "$status" -eq 0 ] && echo "$dll: $format, exports only main, imports $(echo $imports)"
exit "$status"
