#!/bin/sh
# The LV2 build in hosts we did not write: lv2_validate checks the bundle's
# Turtle files against the LV2 schemas, then lv2apply renders a table of
# settings through the bundle, each of which must equal dualfilter-render's
# render of the same settings bit for bit. lv2apply runs one frame per block
# and gives the plug-in no block size, so the renderer runs blocks of 1 too.
# usage: lv2-tests.sh [LINUX_BUILD]   (default: build)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
if ! scripts/install-packages.sh lv2-dev sordi lilv-utils sox > /dev/null 2>&1; then
  echo "LV2 stage skipped: lv2-dev, sordi, lilv-utils or sox cannot be installed here"
  exit 0
fi

build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target dualfilter_lv2 dualfilter-render
build=$(cd "$build" && pwd)
bundle=$build/lv2-bundles/DualFilter.lv2
if [ ! -f "$bundle/manifest.ttl" ]; then
  echo "LV2 stage skipped: the build has no LV2 bundle (configure found no LV2 headers)"
  exit 0
fi
render=$build/dualfilter-render
uri=urn:dualfilter:dualfilter
work=$build/lv2-tests
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if lv2_validate "$bundle"/*.ttl > "$work/validate.log" 2>&1; then
  echo "lv2_validate: $(tail -1 "$work/validate.log")"
else
  grep -v '^Skipping' "$work/validate.log" | tail -20
  fail "lv2_validate"
fi

# One second of the demo's drums and chords, as 32-bit float.
(cd "$work" && "$render" -q)
sox "$work/dualfilter-demo-dry.wav" -e floating-point -b 32 "$work/input.wav" trim 0 1

export LV2_PATH=$build/lv2-bundles
# The parameter behind a control port: control ports follow the parameter
# indices, "cutoff" (0) first.
port_index() { # <symbol>
  awk -v symbol="\"$1\"" '$1 == "lv2:index" { index_ = $2 } $1 == "lv2:symbol" && $2 == symbol { print index_ }' \
    "$bundle/dualfilter.ttl"
}
first_control=$(port_index cutoff)
# What the renderer takes for a port value: named choices count from 0 in
# the plug-in's port and are fractions of the parameter in the renderer
# (the middle of each choice's range).
render_value() { # <symbol> <port value>
  case $1 in
    sync_type | sync_type2) echo "($2 + 0.5) / 14" | bc -l ;;
    lfo_shape | lfo_shape2) echo "($2 + 0.5) / 4" | bc -l ;;
    *) echo "$2" ;;
  esac
}

# Each case: its name, then port symbol and value pairs. Together they cover
# every filter type in both units, both routings, every LFO shape, free and
# synced LFOs, both follower modes and sources, drive, the free envelope,
# Link and a unit switched off. The plug-in applies changed ports in the
# order a program load applies its values (a sync type after its speed,
# which it rewrites); the renderer in the order given: pairs come in that order.
check() { # <case> [symbol value]...
  name=$1; shift
  lv2_args=""
  render_args=""
  while [ $# -ge 2 ]; do
    index=$(port_index "$1")
    [ -n "$index" ] || { fail "$name: no port $1"; return; }
    lv2_args="$lv2_args -c $1 $2"
    render_args="$render_args -s $((index - first_control))=$(render_value "$1" "$2")"
    shift 2
  done
  # shellcheck disable=SC2086
  lv2apply -i "$work/input.wav" -o "$work/$name-lv2.wav" $lv2_args $uri > "$work/$name.log" 2>&1 ||
    { fail "$name: lv2apply failed (log: $work/$name.log)"; return; }
  # shellcheck disable=SC2086
  "$render" -q -f -b 1 --bits float $render_args "$work/input.wav" "$work/$name-render.wav" >> "$work/$name.log" 2>&1 ||
    { fail "$name: dualfilter-render failed (log: $work/$name.log)"; return; }
  sox "$work/$name-lv2.wav" -t f32 "$work/$name-lv2.f32" 2> /dev/null
  sox "$work/$name-render.wav" -t f32 "$work/$name-render.f32" 2> /dev/null
  if [ -s "$work/$name-render.f32" ] && cmp -s "$work/$name-lv2.f32" "$work/$name-render.f32"; then
    echo "$name: identical"
  else
    fail "$name: lv2apply and dualfilter-render differ"
  fi
}

check defaults
check rbj-lp            filter_type 0 cutoff 0.35 reso 0.7
check moog1-sine-lfo    filter_type 1 speed 0.3 lfo_amount 0.9 lfo_shape 2
check type2-parallel    filter_type 2 filter_type2 5 routing_ser_par 1 cutoff2 0.3 reso2 0.4
check type3-follower    filter_type 3 env_follow_amt 0.9 env_follow_att 0.2 env_follow_rel 0.5 reso 0.5
check type4-synced      filter_type 4 sync_type 8 lfo_amount 0.2 reso 0.6
check type5-drive       filter_type 5 drive 0.5 shape 0.3 cutoff 0.5
check type6-gains       filter_type 6 gain 0.3 vol 0.8 gain2 0.1
check type7-tracking    filter_type 7 filter_type2 9 routing_ser_par 1 env_follow2_amt 0.8 env_follow2_track_src 1
check type8-square-lfo  filter_type 8 lfo_shape 1 speed 0.2 lfo_amount 0.8
check type9-link        filter_type 9 link 1 cutoff 0.3 reso 0.5
check type10-free-env   filter_type 10 free_env_on 1 cutoff 0.6
check type11-rms        filter_type 11 env_follow_type 1 env_follow_amt 0.2 env_follow_att 0.05
check type12-saw-lfo    filter_type 12 lfo_shape 3 speed 0.5 lfo_amount 0.1
check type13-unit1-off  filter_type 13 fx_on_off 0 filter_type2 13 reso2 0.9 cutoff2 0.6
check type14-parallel   filter_type 14 filter_type2 14 routing_ser_par 1 cutoff2 0.4 reso2 0.5
check series-pair       filter_type 6 filter_type2 10 cutoff2 0.5 reso2 0.6 speed2 0.4 lfo_amount2 0.2
check unit2-synced-tri  filter_type2 1 speed2 0.1 sync_type2 12 lfo_amount2 0.85 lfo_shape2 0
check unit2-follower    filter_type2 11 env_follow2_amt 0.1 env_follow2_type 1 env_follow2_rel 0.9

echo "LV2 stage: $(($(date +%s) - start)) s, $failures failure(s)"
[ "$failures" -eq 0 ]
