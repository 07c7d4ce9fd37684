#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", clang) and runs each for a bounded
# time on a copy of its seed corpus. Fails on any crash, hang, leak or
# sanitizer report.   bash tests/fuzz/run.sh [seconds-per-target]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
cmake --preset fuzz -S "$root" > /dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A chain list of 2.7 MB, 36,000 monthly events from 1800, among the seeds
# of the chain-list target, inputs up to 3 MB, and no allocation of 3 MB or
# more (libFuzzer's own buffer of an input is just under it): a reader that
# held a whole list, grown as it is read, would fail.
mkdir -p "$work/large-list"
awk 'BEGIN { for (m = 0; m < 36000; m++) printf " event\\%04d%02d01.evt%54s\r\n", 1800 + int(m / 12), m % 12 + 1, "" }' \
  > "$work/large-list/large"
for target in pattern list_read session answer_file read_back chain_list check; do
  echo "== fuzz_$target for ${seconds}s"
  mkdir -p "$work/$target"
  extra=()
  [ "$target" = chain_list ] && extra=("$work/large-list" -max_len=3000000 -malloc_limit_mb=3)
  status=0
  "$root/build/fuzz/tests/fuzz/fuzz_$target" "$work/$target" "$root/tests/fuzz/corpus/$target" "${extra[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" > "$work/$target.log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|ERROR|SUMMARY' "$work/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/$target.log"
    echo "fuzz_$target failed with status $status; the failing input:"
    for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$f" ] && od -c "$f" | head -n 20
    done
    exit 1
  fi
done
echo "fuzzing passed"
