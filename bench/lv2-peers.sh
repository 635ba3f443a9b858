#!/bin/sh
# The LV2 build against the LV2 filter plug-ins users pick instead, timed by
# lv2bench (Debian lilv-utils) in one run on this machine: each plug-in runs
# FRAMES frames (default 441000, 10 s at 44.1 kHz) in blocks of BLOCK (default
# 512) with its default settings, ROUNDS times (default 5) pinned to each CPU
# in turn, the plug-ins taking turns so that a drifting machine slows them
# alike; the fastest run counts. Prints a markdown table: nanoseconds per
# stereo frame and the ratio to ours. Installs lilv-utils and the peers'
# packages (calf-plugins, mda-lv2, x42-plugins) where they are missing.
# usage: bench/lv2-peers.sh [BUILD_DIR]    (default: build)
set -eu
build=${1:-build}
bundle=$build/lv2-bundles/DualFilter.lv2
frames=${FRAMES:-441000}
block=${BLOCK:-512}
rounds=${ROUNDS:-5}
if [ ! -f "$bundle/manifest.ttl" ]; then
  echo "lv2-peers: no $bundle; build the project first" >&2
  exit 2
fi
"$(dirname "$0")/../scripts/install-packages.sh" lilv-utils calf-plugins mda-lv2 x42-plugins > /dev/null 2>&1 ||
  echo "lv2-peers: could not install lilv-utils and the peers; the table shows those missing" >&2
if ! command -v lv2bench > /dev/null || ! command -v taskset > /dev/null; then
  echo "lv2-peers: needs lv2bench (Debian lilv-utils) and taskset" >&2
  exit 2
fi
export LV2_PATH="$(cd "$build/lv2-bundles" && pwd):${LV2_PATH:-/usr/lib/lv2}"

plugins="urn:dualfilter:dualfilter|DualFilter (LV2)
http://calf.sourceforge.net/plugins/Filter|Calf Filter (calf-plugins)
http://calf.sourceforge.net/plugins/EnvelopeFilter|Calf Envelope Filter (calf-plugins)
http://drobilla.net/plugins/mda/RezFilter|mda RezFilter (mda-lv2)
http://gareus.org/oss/lv2/fil4#stereo|x42 fil4 stereo (x42-plugins)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpus=$(nproc)
round=1
while [ "$round" -le "$rounds" ]; do
  echo "$plugins" | while IFS='|' read -r uri name; do
    cpu=0
    while [ "$cpu" -lt "$cpus" ]; do
      # lv2bench prints "<seconds> <uri>" for a plug-in it could run.
      seconds=$(taskset -c "$cpu" lv2bench -b "$block" -n "$frames" "$uri" 2> /dev/null |
                awk -v uri="$uri" '$2 == uri { print $1 }')
      [ -n "$seconds" ] && echo "$uri $seconds" >> "$work/times"
      cpu=$((cpu + 1))
    done
  done
  round=$((round + 1))
done

best() { awk -v uri="$1" '$1 == uri && (min == "" || $2 < min) { min = $2 } END { print min }' "$work/times"; }
ours=$(best urn:dualfilter:dualfilter)
[ -n "$ours" ] || { echo "lv2-peers: lv2bench could not run DualFilter" >&2; exit 1; }
echo "lv2bench, $frames frames in blocks of $block, fastest of $rounds rounds on each of $cpus CPUs"
echo
echo "| Plug-in | ns per frame | ratio to DualFilter |"
echo "|---|---:|---:|"
echo "$plugins" | while IFS='|' read -r uri name; do
  time=$(best "$uri")
  if [ -z "$time" ]; then
    echo "| $name | not installed | |"
  else
    awk -v t="$time" -v o="$ours" -v f="$frames" -v n="$name" \
      'BEGIN { printf "| %s | %.1f | %.2f |\n", n, t / f * 1e9, t / o }'
  fi
done
