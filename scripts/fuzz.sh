#!/bin/sh
# Builds the libFuzzer targets with clang under the address and
# undefined-behaviour sanitizers (in build-fuzz) and runs each for a bounded
# time, starting from its generated seeds. A finding stops the script with the
# fuzzer's report and leaves the input in build-fuzz/crash-*.
# usage: fuzz.sh [SECONDS]   (per fuzzer; default 60)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! command -v clang++ >/dev/null || [ ! -e "$(clang++ -print-file-name=libclang_rt.fuzzer-$(uname -m).a)" ]; then
  echo "$0: needs clang with libFuzzer: apt-get install clang libclang-rt-14-dev" >&2
  exit 1
fi
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDUALFILTER_FUZZ=ON -DDUALFILTER_SANITIZE=address,undefined \
  -DDUALFILTER_BUILD_TESTS=OFF -DDUALFILTER_BUILD_BENCH=OFF -DDUALFILTER_BUILD_RENDER=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
for fuzzer in build-fuzz/tests/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  corpus=build-fuzz/tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "== $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    "$corpus" "build-fuzz/tests/fuzz/seeds/$name"
done
