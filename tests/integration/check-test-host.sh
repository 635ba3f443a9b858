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

# Parameters by name as the renderer takes them (any case, blanks trimmed) or
# by index, also one the plug-in does not have.
out=$("$host" "$plugin" set ' cutOFF ' 0.25 get 0 set 'Routing ser/par' 1 get 30 set 7 0.5 get GAIN get 99 | tr '\n' ' ')
if [ "$out" != "0.25 1 0.5 0 " ]; then echo "by name: got '$out'"; exit 1; fi
if err=$("$host" "$plugin" set cutof 0.5 2>&1); then echo "an unknown name was accepted"; exit 1; fi
case $err in *"no parameter 'cutof'; give one of: Cutoff, Reso,"*) ;; *) echo "unknown name: $err"; exit 1;; esac
if "$host" "$plugin" get 1.5 2>/dev/null; then echo "a fractional index was accepted"; exit 1; fi

# The editor's panel as a picture: a PNG of the panel's size.
picture=$(mktemp --suffix=.png)
trap 'rm -f "$picture"' EXIT
out=$("$host" "$plugin" program 2 set cutoff 0.4 resume process 4410 panel "$picture")
case $out in *"panel: $picture (610x260)"*) ;; *) echo "panel: $out"; exit 1;; esac
if [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then echo "no PNG written"; exit 1; fi
