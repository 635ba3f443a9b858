#!/bin/sh
# A host we did not write: Ardour 7, headless on its Dummy backend, through
# the team's ardour-host harness (../shared/tools/ardour-host, or
# $DUALFILTER_ARDOUR_HOST). Each case puts the plug-in on a track, saves the
# session, reloads it and exports the track, saves a second snapshot, reloads
# that and exports again. Both exports must be identical and equal, within
# 1e-6, to dualfilter-render given the same state; the state Ardour stored in
# each session file must be, byte for byte, the bank chunk the plug-in gives
# for that state (every program, name, curve, and the current program).
# usage: ardour-tests.sh [LINUX_BUILD]   (default: build)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
harness=$(scripts/ardour-host-dir.sh)
if [ -z "$harness" ]; then
  echo "Ardour stage skipped: no ardour-host harness beside this repository or its origin (set DUALFILTER_ARDOUR_HOST)"
  exit 0
fi

scripts/install-packages.sh ardour sox bc python3

build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target DualFilter dualfilter-host dualfilter-render
build=$(cd "$build" && pwd)
host=$build/dualfilter-host
render=$build/dualfilter-render
work=$PWD/build-ardour
rm -rf "$work"
mkdir -p "$work/plugin"
# Ardour trusts its scan of a plug-in only when the file is older, in whole
# seconds, than the scan's cache entry: a copy made in the same second as the
# scan is never offered to sessions.
plugin=$work/plugin/DualFilter.so
cp "$build/DualFilter.so" "$plugin"
touch -d '-1 minute' "$plugin"

# Three seconds of the demo's drums and chords: the envelope followers move.
(cd "$work" && "$render" -q)
sox "$work/dualfilter-demo-dry.wav" -e floating-point -b 32 "$work/input.wav" trim 0 3

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The state Ardour must store and the render it must equal: the test host
# brings a fresh instance to the state (arguments: test host commands), and
# the renderer starts from that bank, as Ardour does on loading the session.
expect() { # <case> <host commands...>
  name=$1; shift
  "$host" "$plugin" "$@" chunk-get bank "$work/$name.chunk" preset-save bank "$work/$name.fxb" > /dev/null
  "$render" -q -f -b 1024 --bits float --load "$work/$name.fxb" "$work/input.wav" "$work/$name-dualfilter.wav"
}

# Each session file Ardour saved holds the expected state and program.
check_sessions() { # <case> <program>
  for file in "$work/$1/sess/sess.ardour" "$work/$1/sess/snap2.ardour"; do
    stored=$(python3 tests/ardour/session_chunk.py "$file" get "$work/$1/stored.chunk") || { fail "$1: $file"; continue; }
    [ "$stored" = "$2" ] || fail "$1: $(basename "$file") is on program $stored, not $2"
    cmp -s "$work/$1/stored.chunk" "$work/$1.chunk" || fail "$1: $(basename "$file") holds another state"
  done
}

# The two exports of a case must be the same and dualfilter-render's sound.
verdict() { # <case> <what> <expected.wav> <actual.wav> <tolerance>
  result=$(python3 "$harness/wavcmp.py" "$3" "$4" --tol "$5" | tail -1)
  echo "$1: $2: $result"
  case $result in "RESULT: MATCH"*) ;; *) fail "$1: $2" ;; esac
}

# 1. Settings made in Ardour, as a user makes them: program 3, then Cutoff
#    and Reso moved. Restoring PresetSelect would reload program 3 over them;
#    the chunk keeps them.
expect edited program 3 set 0 0.3 set 1 0.7
# The harness tries each Ardour run three times; a whole case is tried once
# more when Ardour still gave no export, never when the sound differed.
for attempt in 1 2; do
  # Its exit status says whether the two exports are the same.
  if INPUT="$work/input.wav" WORK="$work/edited" ARDOUR_BUFFER_SIZE=1024 \
      sh "$harness/run_test.sh" "$plugin" program=3 0=0.3 1=0.7 > "$work/edited.log" 2>&1; then
    verdict edited "exports identical" "$work/edited/out.wav" "$work/edited/out2.wav" 0
    verdict edited "equal to dualfilter-render" "$work/edited-dualfilter.wav" "$work/edited/out.wav" 1e-6
    break
  fi
  if [ "$attempt" -eq 1 ] && grep -q '^FAIL: \(render\|make_session\)' "$work/edited.log"; then
    echo "edited: Ardour failed three times in a row; the case once more"
    continue
  fi
  tail -30 "$work/edited.log"
  fail "edited: Ardour's exports differ, or it gave none (log: $work/edited.log)"
  break
done
check_sessions edited 3

# 2. A state no host parameter can carry: the factory bank (names, filter
#    types above 1), on program 4, put into the saved session as if loaded in
#    the editor; Ardour then saves and restores it twice on its own.
expect factory preset-load presets/DualFilter-Factory.fxb program 4
rm -rf "$work/factory"
cp -R "$work/edited" "$work/factory"
rm -f "$work/factory/sess/snap2.ardour" "$work/factory"/out*.wav
python3 tests/ardour/session_chunk.py "$work/factory/sess/sess.ardour" put "$work/factory.chunk" 4
export XDG_CONFIG_HOME="$work/factory/config" XDG_CACHE_HOME="$work/factory/cache" LXVST_PATH="$work/plugin"
export ARDOUR_BUFFER_SIZE=1024
# Ardour 7.3 aborts in about one run in ten, also with a plug-in that only
# copies its input; the harness's rule: a run counts when it printed its
# export (and snapshot).
export_session() { # <snapshot> <output name> [new snapshot]
  for try in 1 2 3 4 5; do
    ardour7-lua "$harness/render.lua" "$work/factory/sess" "$1" "$work/factory" "$2" ${3:+"$3"} \
      > "$work/factory/render-$2.log" 2>&1 || true
    if grep -q '^exported' "$work/factory/render-$2.log" &&
       { [ $# -lt 3 ] || grep -q '^saved snapshot' "$work/factory/render-$2.log"; }; then
      return 0
    fi
    echo "factory: Ardour failed to export $1 (try $try)"
  done
  return 1
}
if export_session sess out snap2 && export_session snap2 out2; then
  verdict factory "exports identical" "$work/factory/out.wav" "$work/factory/out2.wav" 0
  verdict factory "equal to dualfilter-render" "$work/factory-dualfilter.wav" "$work/factory/out.wav" 1e-6
else
  fail "factory: Ardour did not export (logs: $work/factory/render-*.log)"
fi
check_sessions factory 4
echo "factory: program names Ardour restored: $("$host" "$plugin" chunk-set bank "$work/factory/stored.chunk" programs | tail -n +2 | tr '\n' ',' | cut -c1-200)"

echo "Ardour stage: $(($(date +%s) - start)) s, $failures failure(s)"
[ "$failures" -eq 0 ]
