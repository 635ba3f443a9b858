#!/bin/sh
# Prints the folder of the team's ardour-host harness: $DUALFILTER_ARDOUR_HOST,
# or the one beside this repository or, in a clone made elsewhere, beside the
# repository it was cloned from. Prints nothing when there is none.
set -eu
cd "$(dirname "$0")/.."
harness=${DUALFILTER_ARDOUR_HOST:-}
if [ -z "$harness" ]; then
  for root in . "$(git remote get-url origin 2>/dev/null || true)"; do
    if [ -f "$root/../shared/tools/ardour-host/run_test.sh" ]; then
      harness=$root/../shared/tools/ardour-host
      break
    fi
  done
fi
if [ -f "${harness:-.}/run_test.sh" ]; then
  (cd "$harness" && pwd)
fi
