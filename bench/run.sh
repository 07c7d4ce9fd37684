#!/usr/bin/env bash
# Benchmarks: whole runs of serigen against the floor program, and the
# formatting micro-benchmarks.   bash bench/run.sh [repetitions]
# With SERIGEN_BASELINE=/path/to/an/older/serigen, that binary is timed on
# the same runs too, for comparison with an earlier build. Each timed run
# starts with the file system's earlier writes on the disk (sync), so that a
# run that forces its files there waits for its own alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-7}
cmake --preset release -S "$root" > /dev/null
cmake --build --preset release > /dev/null
bin="$root/build/release"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Answers: legacy names, "y" everywhere, basin gr10k.
answers() {  # events months
  printf 'na\n%s\n%s\n2010 06 15 00\n1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n' "$1" "$2"
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

whole_run() {  # label events months fresh|rerun
  local label=$1 dir="$work/$1" mode=$4
  mkdir -p "$dir"
  answers "$2" "$3" > "$dir/answers"
  # The reference run that the floor copies from, checked below.
  mkdir -p "$dir/ref/event"
  "$bin/bench/bench_time" "$dir/ref" "$dir/answers" "$dir/ref/stdout" "$bin/serigen" > /dev/null
  local s_times=() f_times=() b_times=() s_rss=0
  rm -rf "$dir/s" "$dir/f" && mkdir -p "$dir/s/event" "$dir/f/event"
  for ((i = 0; i < reps; i++)); do
    # A re-run replaces the series that the previous repetition left.
    [ "$mode" = rerun ] || { rm -rf "$dir/s" "$dir/f" && mkdir -p "$dir/s/event" "$dir/f/event"; }
    sync
    read -r t rss < <("$bin/bench/bench_time" "$dir/s" "$dir/answers" "$dir/s.out" "$bin/serigen")
    s_times+=("$t")
    s_rss=$rss
    sync
    read -r t _ < <("$bin/bench/bench_time" "$dir/f" "$dir/answers" "$dir/f.out" "$bin/bench/serigen_floor" "$dir/ref")
    f_times+=("$t")
    if [ -n "${SERIGEN_BASELINE:-}" ]; then
      [ "$mode" = rerun ] || { rm -rf "$dir/b" && mkdir -p "$dir/b/event"; }
      mkdir -p "$dir/b/event"
      sync
      read -r t _ < <("$bin/bench/bench_time" "$dir/b" "$dir/answers" /dev/null "$SERIGEN_BASELINE")
      b_times+=("$t")
    fi
  done
  # The floor must have written exactly what serigen wrote.
  diff -r "$dir/s" "$dir/f" > /dev/null || { echo "$label: the floor's files differ from serigen's"; exit 1; }
  cmp -s "$dir/s.out" "$dir/f.out" || { echo "$label: the floor's console output differs"; exit 1; }
  local s f
  s=$(printf '%s\n' "${s_times[@]}" | median)
  f=$(printf '%s\n' "${f_times[@]}" | median)
  awk -v l="$label" -v s="$s" -v f="$f" -v r="$s_rss" \
    'BEGIN {printf "%-24s serigen %8.2f ms  floor %8.2f ms  ratio %.2f  serigen peak memory %.1f MB\n", l, s*1000, f*1000, s/f, r/1024}'
  if [ ${#b_times[@]} -gt 0 ]; then
    local b
    b=$(printf '%s\n' "${b_times[@]}" | median)
    awk -v l="$label" -v s="$s" -v b="$b" 'BEGIN {printf "%-24s baseline %7.2f ms  serigen/baseline %.2f\n", l, b*1000, s/b}'
  fi
}

echo "== whole runs, median of $reps ($(nproc) cores, $(uname -m))"
whole_run "1200 monthly, fresh" 1200 1 fresh
whole_run "1200 monthly, re-run" 1200 1 rerun
whole_run "200 yearly, fresh" 200 12 fresh
whole_run "200 yearly, re-run" 200 12 rerun
# System calls of whole runs by strace -c -f: 1200 monthly events with
# --quiet, in a fresh directory and again over the series it left; the calls
# that force the files to the disk are counted apart.
count_calls() {  # dir program [args...] < answers: "total forcing"
  local dir=$1 out="$work/strace.out"
  shift
  (cd "$dir" && strace -c -f -o "$out" "$@" > /dev/null 2>&1)
  awk '$NF == "total" {total = $(NF - 2)} $NF ~ /^(syncfs|fsync|fdatasync|sync_file_range)$/ {sync += $4}
       END {print total - sync, sync + 0}' "$out"
}
system_calls() {
  local dir="$work/calls"
  answers 1200 1 > "$work/calls.answers"
  rm -rf "$dir" && mkdir -p "$dir/s/event" "$dir/f/event" "$dir/ref/event"
  "$bin/bench/bench_time" "$dir/ref" "$work/calls.answers" "$dir/ref/stdout" "$bin/serigen" > /dev/null
  local run s_total s_sync f_total f_sync
  for run in fresh re-run; do
    read -r s_total s_sync < <(count_calls "$dir/s" "$bin/serigen" --quiet < "$work/calls.answers")
    read -r f_total f_sync < <(count_calls "$dir/f" "$bin/bench/serigen_floor" "$dir/ref" < "$work/calls.answers")
    printf '1200 monthly, %-7s serigen %5d calls (+%d forcing to the disk), floor %5d (+%d)\n' \
      "$run" "$s_total" "$s_sync" "$f_total" "$f_sync"
  done
  rm -rf "$dir"
}
if command -v strace > /dev/null; then
  echo "== system calls (strace -c -f)"
  system_calls
fi
# Peak memory does not grow with the series: one event is worked out at a
# time. One run in a fresh directory, then a re-run over its series.
peak_memory() {  # events
  local dir="$work/memory-$1"
  rm -rf "$dir" && mkdir -p "$dir/event"
  answers "$1" 1 > "$work/memory.answers"
  local fresh rerun
  read -r _ fresh < <("$bin/bench/bench_time" "$dir" "$work/memory.answers" /dev/null "$bin/serigen")
  read -r _ rerun < <("$bin/bench/bench_time" "$dir" "$work/memory.answers" /dev/null "$bin/serigen")
  awk -v n="$1" -v a="$fresh" -v b="$rerun" \
    'BEGIN {printf "%6d monthly events      peak memory: fresh %.1f MB, re-run %.1f MB\n", n, a/1024, b/1024}'
  rm -rf "$dir"
}
# --inputs over a series of 1200 monthly events with every data file it
# names there, against the run that writes that series.
inputs_run() {
  local dir="$work/inputs"
  rm -rf "$dir" && mkdir -p "$dir/event"
  answers 1200 1 > "$work/inputs.answers"
  local write_times=() look_times=() t
  read -r t _ < <("$bin/bench/bench_time" "$dir" "$work/inputs.answers" /dev/null "$bin/serigen")
  # Every file that lines 54 to 95 of the event files name.
  (cd "$dir" && awk 'FNR >= 54 && FNR <= 95 { f = substr($0, 31); sub(/[ \r]+$/, "", f); if (f ~ /\\/) print f }' event/*.evt |
    sort -u | tr '\\' '/' | while read -r f; do mkdir -p "${f%/*}" && : > "$f"; done)
  for ((i = 0; i < reps; i++)); do
    rm -rf "$dir/w" && mkdir -p "$dir/w/event"
    sync
    read -r t _ < <("$bin/bench/bench_time" "$dir/w" "$work/inputs.answers" /dev/null "$bin/serigen")
    write_times+=("$t")
    sync
    read -r t _ < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" --inputs --quiet)
    look_times+=("$t")
  done
  local w l
  w=$(printf '%s\n' "${write_times[@]}" | median)
  l=$(printf '%s\n' "${look_times[@]}" | median)
  awk -v w="$w" -v l="$l" \
    'BEGIN {printf "--inputs, 1200 monthly   %8.2f ms, every data file there; the run that writes them %8.2f ms: ratio %.2f\n", l*1000, w*1000, l/w}'
  rm -rf "$dir"
}
# The answers of answers() as options, for the runs that ask nothing.
answer_options() {  # events months
  printf '%s\n' --designation=na "--events=$1" "--months=$2" "--start=2010 06 15 00" --report-step=1 --snow=y \
    --snow-factor=1.0 --disaggregate=y --rate=2.5 --evaporation=y --reservoir-inflow=y --wetland=y --diversions=y \
    --lake-evaporation=y --ice=y --basin=gr10k
}
# Every data file that a series names, made empty (serigen --missing names
# them), in directory $1.
make_data_files() {  # dir events months
  local opts
  mapfile -t opts < <(answer_options "$2" "$3")
  (cd "$1" && "$bin/serigen" "${opts[@]}" --missing 2> /dev/null > "$work/files" &&
    sed 's|/[^/]*$||' "$work/files" | sort -u | xargs mkdir -p && xargs touch < "$work/files")
}
# Peak memory of the ways of looking at a series that write nothing, over
# a series given by options (no event file, no chain list, no data file).
looking_memory() {  # events
  local dir="$work/looking" opts mode rss
  rm -rf "$dir" && mkdir -p "$dir/event"
  mapfile -t opts < <(answer_options "$1" 1)
  for mode in "--plan --json" "--inputs" "--inputs --json" "--inputs --grid" "--missing"; do
    # shellcheck disable=SC2086
    read -r _ rss < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" "${opts[@]}" $mode)
    awk -v n="$1" -v m="$mode" -v r="$rss" 'BEGIN {printf "%6d monthly events, %-16s peak memory %.1f MB\n", n, m, r/1024}'
  done
  rm -rf "$dir"
}
# --inputs over 9,000 monthly events with every data file there: time and
# peak memory.
inputs_all_there() {
  local dir="$work/all-there" opts t rss
  rm -rf "$dir" && mkdir -p "$dir/event"
  make_data_files "$dir" 9000 1
  mapfile -t opts < <(answer_options 9000 1)
  read -r t rss < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" "${opts[@]}" --inputs)
  awk -v n="$(find "$dir" -type f | wc -l)" -v t="$t" -v r="$rss" \
    'BEGIN {printf "--inputs, 9000 monthly, all %d data files there: %.0f ms, peak memory %.1f MB\n", n, t*1000, r/1024}'
  rm -rf "$dir"
}
# --inputs --grid over ten years of monthly events, every data file there
# but three months of rain and one of temperature.
grid_run() {
  local dir="$work/grid" opts times=() t rss
  rm -rf "$dir" && mkdir -p "$dir/event"
  make_data_files "$dir" 120 1
  rm -f "$dir"/radcl/2013{05,06,07}01_met.r2c "$dir"/tempr/20160301_tem.r2c
  mapfile -t opts < <(answer_options 120 1)
  for ((i = 0; i < reps; i++)); do
    read -r t rss < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" "${opts[@]}" --inputs --grid)
    times+=("$t")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  awk -v t="$t" -v r="$rss" 'BEGIN {printf "--inputs --grid, 120 monthly: %.1f ms, peak memory %.1f MB\n", t*1000, r/1024}'
  rm -rf "$dir"
}
echo "== --inputs"
inputs_run
inputs_all_there
grid_run
echo "== peak memory"
peak_memory 9000
peak_memory 90000
looking_memory 90000
# A series read back: --check over 90,000 monthly events (from 1010, so that
# they end before the year 9999), and --extend 1 over 9,000 and over 90,000,
# each rep over the same series (the event it added removed again).
series_reading() {
  local dir="$work/reading-$1"
  rm -rf "$dir" && mkdir -p "$dir/event"
  printf 'na\n%s\n1\n1010 06 15 00\n1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n' "$1" > "$dir.answers"
  "$bin/bench/bench_time" "$dir" "$dir.answers" /dev/null "$bin/serigen" > /dev/null
  cp "$dir/event/events_to_follow.txt" "$dir.list"
  local check_times=() check_rss=0 extend_times=() extend_rss=0 t rss
  for ((i = 0; i < reps; i++)); do
    if [ "$1" -ge 90000 ]; then
      read -r t rss < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" --check --quiet)
      check_times+=("$t")
      [ "$rss" -gt "$check_rss" ] && check_rss=$rss
    fi
    read -r t rss < <("$bin/bench/bench_time" "$dir" /dev/null /dev/null "$bin/serigen" --extend 1 --yes --quiet)
    extend_times+=("$t")
    [ "$rss" -gt "$extend_rss" ] && extend_rss=$rss
    rm -f "$dir/$(tail -n 1 "$dir/event/events_to_follow.txt" | tr -d ' \r' | tr '\\' '/')"
    cp "$dir.list" "$dir/event/events_to_follow.txt"
  done
  if [ ${#check_times[@]} -gt 0 ]; then
    printf '%s\n' "${check_times[@]}" | median | awk -v n="$1" -v r="$check_rss" \
      '{printf "--check, %6d monthly  %8.0f ms  peak memory %.1f MB\n", n, $1*1000, r/1024}'
  fi
  printf '%s\n' "${extend_times[@]}" | median | awk -v n="$1" -v r="$extend_rss" \
    '{printf "--extend 1, %6d monthly  %8.0f ms  peak memory %.1f MB\n", n, $1*1000, r/1024}'
  rm -rf "$dir" "$dir.answers" "$dir.list"
}
echo "== a series read back"
series_reading 9000
series_reading 90000
echo "== formatting"
"$bin/bench/bench_format" --benchmark_min_time=0.2
