#!/bin/sh
# Makes or updates the 32-bit Wine prefix WINEPREFIX in a Wine session that
# outlives this script: under CPU emulation every Wine process takes about a
# minute to start, and a session starts several services, so callers keep the
# session for their whole run and end it with `/usr/lib/wine/wineserver -k`.
# usage: boot-wine32.sh LOG
set -eu
log=$1
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
export WINEARCH=win32
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
# A new prefix's first boot outlasts the loader's wait for it; the next try
# waits for the same boot to finish.
tries=0
until /usr/lib/wine/wine wineboot --init > "$log" 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 3 ] || { echo "Wine did not start:"; tail -20 "$log"; exit 1; }
done
