#!/usr/bin/env bash
# Mask paint of long strokes through tavik apply: 16 masks of one 2,000-point soft stroke each
# (long_strokes_edit) on sample photos of 6000 x 4000 and 2000 x 1500, and the same photos
# without an edit; each run's seconds, CPU seconds (user and system) and peak memory. With a second tavik (another build), the
# two take turns, run by run, so that the machine's drift falls on both alike.
# Usage: bench/long_strokes_apply.sh [build dir] [runs] [other tavik]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-5}
other=${3:-}
for program in bin/tavik bench/long_strokes_edit tools/sample/vantrel_make_sample_photo; do
  [[ -x "$build/$program" ]] || { echo "missing $build/$program: build it first" >&2; exit 1; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/bench/long_strokes_edit" "$scratch/strokes.json" 16 2000
"$build/tools/sample/vantrel_make_sample_photo" "$scratch/24mp.jpg" 6000 4000
"$build/tools/sample/vantrel_make_sample_photo" "$scratch/3mp.jpg" 2000 1500
export IRISEL_ALLOW_SOFTWARE_ADAPTER=${IRISEL_ALLOW_SOFTWARE_ADAPTER:-1}
taviks=("$build/bin/tavik")
[[ -n "$other" ]] && taviks+=("$other")
for photo in 24mp 3mp; do
  for edit in strokes none; do
    for ((run = 1; run <= runs; run++)); do
      for tavik in "${taviks[@]}"; do
        args=(apply "$scratch/$photo.jpg" -o "$scratch/out.jpg")
        [[ $edit == none ]] || args+=(-e "$scratch/$edit.json")
        /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$tavik" "${args[@]}" >/dev/null 2>&1
        read -r seconds user system kib <"$scratch/time"
        cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
        echo "$photo $edit $tavik run $run: $seconds s, CPU $cpu s, peak $((kib / 1024)) MiB, load $(cut -d' ' -f1 /proc/loadavg)"
      done
    done
  done
done
