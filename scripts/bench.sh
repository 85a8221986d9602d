#!/usr/bin/env bash
# Builds the benchmarks of the default preset and prints the transport's table of ratios, each
# row measured side by side with its raw equivalent in the same run (docs/benchmarks.md), then
# the codec's instruction counts under callgrind.
#
#   ./scripts/bench.sh          full run: repetitions interleaved at random, medians
#   ./scripts/bench.sh --ci     every benchmark once with minimal repetitions, so none can rot
#
# Both also run the oneway flood (large oneway calls against a slow handler, docs/benchmarks.md): the full
# run sends 400 calls of 256 KiB to a 2 ms handler, --ci 40 of them.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
[ "${1:-}" = "--ci" ] && mode=ci

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zeld_transport_bench zeld_codec_bench >/dev/null
bench=./build/default/bench

# A socket directory of its own, so the benchmark's daemon meets nobody else's.
BINDER_HOST_DIR=$(mktemp -d /tmp/zeld-bench-XXXXXX)
export BINDER_HOST_DIR
trap 'rm -rf "$BINDER_HOST_DIR"' EXIT

if [ "$mode" = ci ]; then
  "$bench/zeld_transport_bench" --quick --benchmark_min_time=0.01 --benchmark_repetitions=1 \
    | sed -n '/^== /,$p'
  "$bench/zeld_codec_bench" --benchmark_min_time=0.01 >/dev/null 2>&1
  "$bench/zeld_transport_bench" --oneway-flood 40 256 2 >/dev/null
  echo "bench: every benchmark ran once"
  exit 0
fi

"$bench/zeld_transport_bench" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true >/tmp/zeld-bench-$$.txt
sed -n '/^== /,$p' /tmp/zeld-bench-$$.txt
rm -f /tmp/zeld-bench-$$.txt
echo
"$bench/zeld_transport_bench" --oneway-flood 400 256 2

# Instructions per encode+decode and per local call, from the difference of two loop lengths
# (setup cancels out).
if command -v valgrind >/dev/null; then
  collected() {  # <loop function> <program arguments...>
    local loop=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="*$loop*" \
      "$bench/zeld_transport_bench" "$@" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  nlp=$(( ($(collected codecLoopNlp --codec-loop nlp 2000) - $(collected codecLoopNlp --codec-loop nlp 1000)) / 1000 ))
  nested=$(( ($(collected codecLoopNested --codec-loop nested 40) - $(collected codecLoopNested --codec-loop nested 20)) / 20 ))
  ap=$(( ($(collected codecLoopAp --codec-loop ap 40) - $(collected codecLoopAp --codec-loop ap 20)) / 20 ))
  library=$(( ($(collected localLoopLibrary --local-loop library 2000) - $(collected localLoopLibrary --local-loop library 1000)) / 1000 ))
  bare=$(( ($(collected localLoopBare --local-loop bare 2000) - $(collected localLoopBare --local-loop bare 1000)) / 1000 ))
  echo
  echo "| under callgrind | instructions | goal |"
  echo "|---|---|---|"
  echo "| encode+decode NlpLocation | $nlp per record | <= 800 |"
  echo "| encode+decode 256 nested WlanScanInfo | $nested per vector, $(( nested / 256 )) per element | |"
  echo "| encode+decode 256 WlanApLocationInfo, short strings | $ap per vector, $(( ap / 256 )) per element | <= 1000 per element |"
  echo "| library call on a local object ÷ a bare local transaction | $library vs $bare: $(( library * 100 / bare ))% | <= 120% |"
fi
