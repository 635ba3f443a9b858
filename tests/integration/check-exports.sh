#!/bin/sh
# The plug-in must export its entry point `main` and nothing of its own besides.
set -eu
symbols=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
if [ "$symbols" != "main" ]; then
  echo "exported symbols besides main:"; echo "$symbols"; exit 1
fi
