#!/bin/sh
# The test host lists what a host sees of the plug-in.
set -eu
host=$1 plugin=$2
out=$("$host" "$plugin" info params programs)
for expected in 'magic: VstP' 'unique id: Vrel' 'parameters: 43' 'programs: 16' 'vst version: 2200' \
                '" Cutoff  "' '"Filter Type "' 'current: 0 "Init 1"'; do
  case $out in *"$expected"*) ;; *) echo "missing: $expected"; echo "$out"; exit 1;; esac
done
if "$host" /nonexistent.so info 2>/dev/null; then echo "loading a missing file succeeded"; exit 1; fi
