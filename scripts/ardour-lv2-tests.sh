#!/bin/sh
# The LV2 build in Ardour 7, headless on its Dummy backend, with the team's
# ardour-host harness (../shared/tools/ardour-host, or $DUALFILTER_ARDOUR_HOST)
# for the audio, the export and the comparison. Ardour finds the bundle by its
# URI through LV2_PATH. Two sessions: settings made through the control
# ports, and a state no port can carry (the factory bank with its curves, on
# program 11, two programs renamed, filter types above 1 in both units in
# parallel), which reaches the plug-in as an LV2 preset holding the bank
# state. Each is saved, reloaded and exported, saved as a second snapshot,
# reloaded and exported again. Both exports must be identical and
# equal, within 1e-6, to dualfilter-render given the same bank; the state
# Ardour saved must be, byte for byte, the bank chunk the plug-in gives.
# usage: ardour-lv2-tests.sh [LINUX_BUILD]   (default: build)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
harness=$(scripts/ardour-host-dir.sh)
if [ -z "$harness" ]; then
  echo "Ardour LV2 stage skipped: no ardour-host harness beside this repository or its origin (set DUALFILTER_ARDOUR_HOST)"
  exit 0
fi
if ! scripts/install-packages.sh ardour sox bc python3 > /dev/null 2>&1; then
  echo "Ardour LV2 stage skipped: ardour, sox, bc or python3 cannot be installed here"
  exit 0
fi

build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target dualfilter_lv2 DualFilter dualfilter-host dualfilter-render
build=$(cd "$build" && pwd)
if [ ! -f "$build/lv2-bundles/DualFilter.lv2/manifest.ttl" ]; then
  echo "Ardour LV2 stage skipped: the build has no LV2 bundle (configure found no LV2 headers)"
  exit 0
fi
host=$build/dualfilter-host
render=$build/dualfilter-render
uri=urn:dualfilter:dualfilter
preset=urn:dualfilter:ardour-stage-state
work=$PWD/build-ardour-lv2
rm -rf "$work"
mkdir -p "$work/lv2" "$work/config/ardour7/export"
cp -R "$build/lv2-bundles/DualFilter.lv2" "$work/lv2/"
cp "$harness"/export-preset/ci-float32.* "$work/config/ardour7/export/"
cp "$harness/ardour-rc-config.xml" "$work/config/ardour7/config"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" LV2_PATH="$work/lv2:/usr/lib/lv2"
export ARDOUR_BUFFER_SIZE=1024
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Three seconds of the demo's drums and chords: the envelope followers move.
(cd "$work" && "$render" -q)
sox "$work/dualfilter-demo-dry.wav" -e floating-point -b 32 "$work/input.wav" trim 0 3

# The bank as an LV2 preset of the plug-in's state, as lilv stores one.
state_preset() { # <preset uri> <chunk file>
  bundle=$work/lv2/DualFilterArdourStage.lv2
  mkdir -p "$bundle"
  cat > "$bundle/manifest.ttl" << TURTLE
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
<$1> a pset:Preset ; lv2:appliesTo <$uri> ; rdfs:seeAlso <state.ttl> .
TURTLE
  cat > "$bundle/state.ttl" << TURTLE
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
<$1> a pset:Preset ; lv2:appliesTo <$uri> ; rdfs:label "Ardour stage state" ;
  state:state [ <urn:dualfilter:bank> "$(base64 -w 0 "$2")"^^xsd:base64Binary ] .
TURTLE
}

# Ardour 7.3 aborts in about one run in ten; a run counts when it printed
# what it was asked to do.
ardour_run() { # <log> <success pattern> <folder a failed try leaves>|- <lua script> [args...]
  log=$1 pattern=$2 leftover=$3; shift 3
  for try in 1 2 3 4 5; do
    [ "$leftover" = "-" ] || rm -rf "$leftover"
    ardour7-lua "$@" > "$log" 2>&1 || true
    grep -q "$pattern" "$log" && return 0
    echo "Ardour run failed (try $try, log: $log)"
  done
  return 1
}

# The state is made in the VST 2 build by the test host (the same bank
# bytes; arguments: test host commands); the render Ardour's exports must
# equal starts from that bank. The session gets the preset (or "-") and the
# port values (index=value) given after "--".
check() { # <case> <host commands...> -- <preset uri>|- [number=value...]
  name=$1; shift
  commands=""
  while [ "$1" != "--" ]; do commands="$commands $1"; shift; done
  shift
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  eval "\"\$host\" \"\$build/DualFilter.so\" $commands" \
    chunk-get bank "$work/$name/state.chunk" preset-save bank "$work/$name/state.fxb" > /dev/null
  "$render" -q -f -b 1024 --bits float --load "$work/$name/state.fxb" "$work/input.wav" "$work/$name/expected.wav"
  [ "$1" = "-" ] || state_preset "$1" "$work/$name/state.chunk"
  sess=$work/$name/sess
  if ardour_run "$work/$name/make_session.log" '^saved;' "$sess" tests/lv2/ardour/make_session.lua "$sess" sess "$uri" "$@" &&
     python3 "$harness/inject_audio.py" "$sess" sess VSTTest "$work/input.wav" --no-fades > "$work/$name/inject.log" 2>&1 &&
     ardour_run "$work/$name/render-out.log" '^saved snapshot' - "$harness/render.lua" "$sess" sess "$work/$name" out snap2 &&
     ardour_run "$work/$name/render-out2.log" '^exported' - "$harness/render.lua" "$sess" snap2 "$work/$name" out2; then
    for pair in "exports identical|$work/$name/out.wav|$work/$name/out2.wav|0" \
                "equal to dualfilter-render|$work/$name/expected.wav|$work/$name/out.wav|1e-6"; do
      IFS='|' read -r what expected actual tolerance << PAIR
$pair
PAIR
      result=$(python3 "$harness/wavcmp.py" "$expected" "$actual" --tol "$tolerance" | tail -1)
      echo "$name: $what: $result"
      case $result in "RESULT: MATCH"*) ;; *) fail "$name: $what" ;; esac
    done
    python3 tests/lv2/ardour/state_chunk.py "$sess" --check "$work/$name/state.chunk" > "$work/$name/stored.log" ||
      fail "$name: the state Ardour saved is not the plug-in's bank chunk ($work/$name/stored.log)"
    echo "$name: state Ardour saved, the bank chunk: $(wc -l < "$work/$name/stored.log") file(s)"
  else
    fail "$name: Ardour did not load, save or export the session (logs: $work/$name/*.log)"
  fi
}

# Control ports as a user moves them in Ardour's generic controls: program 3
# through the program port, then Cutoff and Reso. Ardour numbers an LV2
# plug-in's parameters in the order of its control ports, meters included.
parameter() { # <symbol>
  awk -v symbol="\"$1\"" '/lv2:ControlPort/ { n++ } $1 == "lv2:symbol" && $2 == symbol { print n - 1 }' \
    "$build/lv2-bundles/DualFilter.lv2/dualfilter.ttl"
}
check ports program 3 set 0 0.3 set 1 0.7 -- - "$(parameter preset_select)=3" "$(parameter cutoff)=0.3" \
  "$(parameter reso)=0.7"
# A state no port can carry: the factory bank with its curves, on program 11,
# two programs renamed, filter types above 1 in both units, in parallel.
check bank preset-load presets/DualFilter-Factory.fxb program 3 name '"Renamed Three"' \
  program 11 name '"Kept Eleven"' set 33 5 set 20 7 set 21 1 set 30 1 -- "$preset"

echo "Ardour LV2 stage: $(($(date +%s) - start)) s, $failures failure(s)"
[ "$failures" -eq 0 ]
