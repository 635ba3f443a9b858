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

# Chunks through the binary: the state a session saved comes back with the
# same sound in a new process; a damaged chunk is refused and changes nothing.
chunks=$(mktemp -d)
trap 'rm -f "$picture"; rm -rf "$chunks"' EXIT
"$host" "$plugin" program 3 set cutoff 0.3 set reso 0.7 set 33 9 name Saved \
  chunk-get bank "$chunks/bank" chunk-get program "$chunks/program" >/dev/null
want=$("$host" "$plugin" program 3 set cutoff 0.3 set reso 0.7 set 33 9 program 3 resume process 8192 digest)
for kind in bank program; do
  got=$("$host" "$plugin" program 3 chunk-set "$kind" "$chunks/$kind" resume process 8192 digest)
  if [ "$got" != "1
$want" ]; then echo "chunk-set $kind: got '$got', want '1 $want'"; exit 1; fi
done
head -c 100 "$chunks/bank" > "$chunks/cut"
out=$("$host" "$plugin" chunk-set bank "$chunks/cut" chunk-set program "$chunks/bank" programs | tr '\n' ' ')
case $out in "0 0  0 \"Init\""*'current: 0 "Init 1"'*) ;; *) echo "refused chunks: $out"; exit 1;; esac

# Preset files: one line each; what one process saved sounds the same in the
# next; a refused file prints its reason in one line and fails the script.
out=$("$host" "$plugin" program 3 set cutoff 0.3 set reso 0.7 set 33 9 name Saved \
  preset-save program "$chunks/saved.fxp" preset-save bank "$chunks/saved.fxb")
case $out in "preset: saved the program to $chunks/saved.fxp (2000 bytes)
preset: saved the bank to $chunks/saved.fxb (28500 bytes)") ;; *) echo "preset-save: $out"; exit 1;; esac
got=$("$host" "$plugin" preset-load "$chunks/saved.fxp" 3 resume process 8192 digest)
if [ "$got" != "preset: loaded program \"Saved\" into slot 3 from $chunks/saved.fxp
$want" ]; then echo "preset-load program: got '$got'"; exit 1; fi
got=$("$host" "$plugin" preset-load "$chunks/saved.fxb" resume process 8192 digest)
if [ "$got" != "preset: loaded a bank of 16 programs from $chunks/saved.fxb
$want" ]; then echo "preset-load bank: got '$got'"; exit 1; fi
if err=$("$host" "$plugin" preset-load "$chunks/cut" programs 2>&1); then echo "a damaged preset was taken"; exit 1; fi
if [ "$err" != "dualfilter-host: $chunks/cut: not a VST preset file" ]; then echo "refused preset: '$err'"; exit 1; fi

# With Link and the free envelope on, unit 2's gain follows its cutoff however
# it moves: the same parameters sound the same, whatever cutoff 2 was before.
for before in 0.9 0.3; do
  "$host" "$plugin" set 32 1 set 31 1 set 16 "$before" set 0 0.3 resume process 44100 process 4096 digest
done | uniq | wc -l | grep -qx 1 || { echo "linked cutoff 2 left its free-envelope gain behind"; exit 1; }
