#!/bin/sh
# Builds everything and runs all tests: the release build, the plug-in in
# Ardour, the LV2 build under lv2_validate, lv2apply, jalv (its panel) and Ardour, then the
# address/undefined-behaviour sanitizer build, then the thread-sanitizer
# stress test, then the preset-file, state-chunk and
# host-call fuzzers for half a minute each, then the Windows builds against the
# release build under Wine: the 64-bit stage, then the 32-bit one with every
# scenario where this machine runs 32-bit x86 code natively (elsewhere it
# says why it skips).
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

scripts/ardour-tests.sh build
scripts/lv2-tests.sh build
scripts/lv2-ui-tests.sh build
scripts/ardour-lv2-tests.sh build

# The exhaustive sweeps of the maths tests are plain arithmetic, already run
# above, and would take most of the sanitizer run.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUALFILTER_SANITIZE=address,undefined -DDUALFILTER_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^DetMath\.'

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUALFILTER_SANITIZE=thread -DDUALFILTER_BUILD_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target thread_stress_test
TSAN_OPTIONS=halt_on_error=1 ./build-tsan/tests/plugin/thread_stress_test

scripts/fuzz.sh 30

scripts/windows-tests.sh build
scripts/windows32-tests.sh --linux-build build --native-only all
