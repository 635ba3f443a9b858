#!/bin/sh
# Two builds of effect_bench (or dsp_bench) in turns: each round runs the old
# binary, then the new one, so both see the machine's fast and slow minutes;
# each benchmark's fastest round counts.
# usage: bench/effect-bench-turns.sh OLD NEW [ROUNDS] [FILTER]
set -eu
old=$1 new=$2 rounds=${3:-7} filter=${4:-.}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
round=1
while [ "$round" -le "$rounds" ]; do
  "$old" --benchmark_filter="$filter" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null | tail -n +2 >> "$out/old"
  "$new" --benchmark_filter="$filter" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null | tail -n +2 >> "$out/new"
  round=$((round + 1))
done
# CSV columns: name, iterations, real_time, ...; the name is quoted.
awk -F, '
  FNR == 1 { file++ }
  { name = $1; gsub("\"", "", name); t = $3 + 0
    if (file == 1) { if (!(name in old) || t < old[name]) old[name] = t; if (!(name in order)) { order[name] = ++n; names[n] = name } }
    else if (!(name in new) || t < new[name]) new[name] = t }
  END {
    printf "%-28s %10s %10s %8s\n", "benchmark", "old ns", "new ns", "new/old"
    for (i = 1; i <= n; i++) { k = names[i]; if (k in new) printf "%-28s %10.0f %10.0f %8.3f\n", k, old[k], new[k], new[k] / old[k] }
  }' "$out/old" "$out/new"
