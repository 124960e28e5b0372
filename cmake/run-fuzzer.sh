#!/usr/bin/env bash
# Runs one libFuzzer binary for a bounded time: new inputs go to a scratch corpus, the seeds
# (if any) are only read, and a crash, leak or time-out fails the test. A failing input is
# kept in the working folder (the build tree) as crash-*, leak-* or timeout-*.
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
args=("$scratch")
if [ -n "$seeds" ] && [ -d "$seeds" ]; then args+=("$seeds"); fi
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="$PWD/$(basename "$fuzzer")-" -print_final_stats=1 "${args[@]}"
