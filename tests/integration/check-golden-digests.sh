#!/bin/sh
# The output bits of the golden cases (golden-cases.sh), one digest per case,
# against those checked in (golden-digests.txt). Prints every case whose
# output differs, with the expected and the new digest: the names say where a
# change happened (a filter type, a routing, a modulation source, a block size).
#
# Optimisations must leave every digest as it is. A deliberate change of the
# sound rewrites the file in the same commit, whose message says which cases
# changed and why:
#   tests/integration/check-golden-digests.sh build/dualfilter-host build/DualFilter.so --update
#
# usage: check-golden-digests.sh HOST PLUGIN [--update]
set -eu
here=$(dirname "$0")
host=$1 plugin=$2 update=${3:-}
expected=$here/golden-digests.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/golden-cases.sh" > "$work/cases"
while IFS='	' read -r name words; do
  eval "set -- $words"
  if ! out=$("$host" "$plugin" "$@" digest 2> "$work/errors"); then
    echo "$name: the test host failed: $(cat "$work/errors")"
    exit 1
  fi
  out=${out##*digest: }
  echo "$name ${out%% *}"
done < "$work/cases" > "$work/actual"

if [ "$update" = --update ]; then
  cp "$work/actual" "$expected"
  echo "wrote $(wc -l < "$expected") digests to $expected"
  exit 0
fi

# Cases in either file: differing digests, new cases, cases no longer run.
awk 'NR == FNR { want[$1] = $2; next }
     { seen[$1] = 1; total++
       if (!($1 in want)) { print $1 ": no expected digest (a new case? run with --update)"; bad++ }
       else if (want[$1] != $2) { print $1 ": expected " want[$1] ", got " $2; bad++ } }
     END { for (name in want) if (!(name in seen)) { print name ": expected " want[name] ", but no such case"; bad++ }
           printf "golden digests: %d cases, %d differ\n", total, bad
           exit bad > 0 }' "$expected" "$work/actual"
