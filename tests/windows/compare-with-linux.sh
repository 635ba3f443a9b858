#!/bin/sh
# Runs test-host scenarios with the Linux build and with a Windows build and
# requires the same output, byte for byte: digests of the output bits,
# parameter values to nine digits and every string the host reads. Standard
# error is kept beside the outputs but not compared: Wine writes there too.
# usage: compare-with-linux.sh OUTDIR LINUX_BUILD WINDOWS_BUILD [SCENARIO...]
# WINDOWS_RUN is the command that starts a Windows program (a Wine loader).
set -eu
here=$(dirname "$0")
out=$1 linux=$2 windows=$3
shift 3
: "${WINDOWS_RUN:?WINDOWS_RUN must name the Wine loader}"
mkdir -p "$out"

# Wine maps the Unix root to drive Z:.
windows_path() { case $1 in /*) echo "Z:$1" ;; *) echo "$1" ;; esac; }
windows_dll=$(windows_path "$windows/DualFilter.dll")

passed=0 failed=0
"$here/scenarios.sh" "$windows" > "$out/scenarios.txt"
while read -r name words; do
  if [ $# -gt 0 ]; then
    case " $* " in *" $name "*) ;; *) continue ;; esac
  fi
  # shellcheck disable=SC2086 # the commands are words
  linux_status=0
  "$linux/dualfilter-host" "$linux/DualFilter.so" $words > "$out/$name.linux" 2> "$out/$name.linux-stderr" \
    || linux_status=$?
  # shellcheck disable=SC2086
  windows_status=0
  $WINDOWS_RUN "$windows/dualfilter-host.exe" "$windows_dll" $words > "$out/$name.crlf" 2> "$out/$name.windows-stderr" \
    || windows_status=$?
  tr -d '\r' < "$out/$name.crlf" > "$out/$name.windows"
  if [ "$linux_status" = "$windows_status" ] && cmp -s "$out/$name.linux" "$out/$name.windows"; then
    passed=$((passed + 1))
    echo "same: $name ($(wc -l < "$out/$name.linux") lines)"
  else
    failed=$((failed + 1))
    echo "DIFFERENT: $name (exit $linux_status on Linux, $windows_status on Windows)"
    diff "$out/$name.linux" "$out/$name.windows" | head -20 || true
  fi
done < "$out/scenarios.txt"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
