#!/usr/bin/env bash
# Mask paint of long strokes through tavik apply; each run's seconds, CPU seconds (user and
# system) and peak memory. With a second tavik (another build), the two take turns, run by run, so
# that the machine's drift falls on both alike.
#   windows: 16 masks of one 2,000-point soft stroke each (long_strokes_edit) on sample photos of
#     6000 x 4000 and 2000 x 1500, and the same photos without an edit;
#   lengths: on a 2400 x 1600 photo, one stroke of 10,000 and of 100,000 points (radius 0.01),
#     winding and jumping, and 16 masks of one 60,000-point stroke each (radius 0.03); then each
#     tavik's median seconds of the longer stroke over the shorter: a cost that grows as the points
#     do gives at most 10. The jumping stroke of 100,000 points takes minutes a run.
# Usage: bench/long_strokes_apply.sh [build dir] [runs] [other tavik] [windows|lengths|all]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-5}
other=${3:-}
parts=${4:-all}
for program in bin/tavik bench/long_strokes_edit tools/sample/vantrel_make_sample_photo; do
  [[ -x "$build/$program" ]] || { echo "missing $build/$program: build it first" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export IRISEL_ALLOW_SOFTWARE_ADAPTER=${IRISEL_ALLOW_SOFTWARE_ADAPTER:-1}
taviks=("$build/bin/tavik")
[[ -n "$other" ]] && taviks+=("$other")

# Runs every tavik on the photo with the edit (none: no edit) in turn, `runs` times; each run's
# seconds are kept in $scratch/seconds.<edit>.<tavik's index>.
time_edit() {
  local photo=$1 edit=$2
  for ((run = 1; run <= runs; run++)); do
    for k in "${!taviks[@]}"; do
      local tavik=${taviks[$k]}
      local args=(apply "$scratch/$photo.jpg" -o "$scratch/out.jpg")
      [[ $edit == none ]] || args+=(-e "$scratch/$edit.json")
      /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$tavik" "${args[@]}" >/dev/null 2>&1
      read -r seconds user system kib <"$scratch/time"
      cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
      echo "$photo $edit $tavik run $run: $seconds s, CPU $cpu s, peak $((kib / 1024)) MiB, load $(cut -d' ' -f1 /proc/loadavg)"
      echo "$seconds" >>"$scratch/seconds.$edit.$k"
    done
  done
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if [[ $parts == all || $parts == windows ]]; then
  "$build/bench/long_strokes_edit" "$scratch/strokes.json" 16 2000
  "$build/tools/sample/vantrel_make_sample_photo" "$scratch/24mp.jpg" 6000 4000
  "$build/tools/sample/vantrel_make_sample_photo" "$scratch/3mp.jpg" 2000 1500
  for photo in 24mp 3mp; do
    for edit in strokes none; do time_edit "$photo" "$edit"; done
  done
fi

if [[ $parts == all || $parts == lengths ]]; then
  "$build/tools/sample/vantrel_make_sample_photo" "$scratch/4mp.jpg" 2400 1600
  "$build/bench/long_strokes_edit" "$scratch/winding_10000.json" 1 10000 0.01 winding
  "$build/bench/long_strokes_edit" "$scratch/winding_100000.json" 1 100000 0.01 winding
  "$build/bench/long_strokes_edit" "$scratch/jumping_10000.json" 1 10000 0.01 jumping
  "$build/bench/long_strokes_edit" "$scratch/jumping_100000.json" 1 100000 0.01 jumping
  "$build/bench/long_strokes_edit" "$scratch/sixteen_60000.json" 16 60000 0.03 winding
  for edit in winding_10000 winding_100000 jumping_10000 jumping_100000 sixteen_60000; do time_edit 4mp "$edit"; done
  for k in "${!taviks[@]}"; do
    for pair in "winding_10000 winding_100000" "jumping_10000 jumping_100000"; do
      read -r short long <<<"$pair"
      a=$(median "$scratch/seconds.$short.$k") b=$(median "$scratch/seconds.$long.$k")
      echo "${taviks[$k]}: $long over $short, median seconds $b / $a = $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
    done
    echo "${taviks[$k]}: sixteen_60000, median $(median "$scratch/seconds.sixteen_60000.$k") s"
  done
fi
