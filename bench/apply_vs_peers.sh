#!/usr/bin/env bash
# Wall time of `tavik apply` on a 24 MP JPEG, a 24 MP synthetic DNG and a 2 MP synthetic DNG
# (1734 × 1156, the size of a small real camera file, in lossless-JPEG tiles as cameras write it:
# a 14-bit row of that width ends inside a byte, which some readers refuse uncompressed; full-size
# JPEG out, default edit), and of
# darktable-cli and rawtherapee-cli on the same files when they are installed; a missing peer is
# skipped, never installed. Each run is repeated (RUNS, default 3) and the best time is reported,
# with the ratio of tavik's time to the faster peer's and whether it meets the goal (GOAL, default
# 0.5). A peer that fails on a file shows "failed" with its first words on stderr. The load average
# at the start and the end is printed beside the table: the peers run in the same pass, so compare
# the ratios.
#   bench/apply_vs_peers.sh            # after scripts/build
#   PHOTOS="dng2" bench/apply_vs_peers.sh   # only some rows: jpg24, dng24, dng2
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/default}
runs=${RUNS:-3}
goal=${GOAL:-0.5}
rows=${PHOTOS:-jpg24 dng24 dng2}
export IRISEL_ALLOW_SOFTWARE_ADAPTER=${IRISEL_ALLOW_SOFTWARE_ADAPTER:-1}
tavik=$build/bin/tavik
export VANTREL_BRISCO_LIB=${VANTREL_BRISCO_LIB:-$PWD/$build/bin/libvantrel_brisco.so}
[ -x "$tavik" ] || { echo "build first: scripts/build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photos=()
for row in $rows; do
  case $row in
    jpg24)
      "$build/tools/sample/vantrel_make_sample_photo" "$work/sample24.jpg" 6000 4000
      photos+=("$work/sample24.jpg") ;;
    dng24 | dng2)
      if [ ! -x "$build/tools/sample/vantrel_make_sample_dng" ]; then
        echo "(no DNG writer in this build: the $row row is skipped)"
        continue
      fi
      if [ "$row" = dng24 ]; then size=(6000 4000); else size=(1734 1156 --lossless-jpeg); fi
      "$build/tools/sample/vantrel_make_sample_dng" "$work/sample${row#dng}.dng" "${size[@]}"
      photos+=("$work/sample${row#dng}.dng") ;;
    *) echo "unknown row $row (jpg24, dng24, dng2)" >&2; exit 2 ;;
  esac
done

# Best wall time in ms of a command over $runs runs (its output kept in best.log); empty when it
# fails (the reason on stderr).
best_ms() {
  local best= start end ms i
  for ((i = 0; i < runs; i++)); do
    rm -f "$work"/out.*
    start=$(date +%s%N)
    if ! "$@" >"$work/log" 2>&1; then echo "failed: $(head -c 200 "$work/log" | tr '\n' ' ')" >&2; return; fi
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; cp "$work/log" "$work/best.log"; fi
  done
  echo "$best"
}

shown() { if [ -n "$1" ]; then echo "$1 ms"; else echo "failed"; fi; }

echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "best of $runs runs; goal: tavik ≤ $goal × the faster peer"
printf '%-14s %-26s %-16s %-16s %-10s %s\n' photo "tavik apply" darktable-cli rawtherapee-cli ratio goal
for photo in "${photos[@]}"; do
  name=$(basename "$photo")
  ours_text=
  ours=$(best_ms "$tavik" apply "$photo" -o "$work/out.jpg")
  # tavik's own account of its best run: the open (decode, GPU set-up, upload) within the whole.
  [ -n "$ours" ] && opened=$(grep -o 'open [0-9]* ms' "$work/best.log" | head -1) && ours_text="$ours ms ($opened)"
  dt=
  rt=
  if command -v darktable-cli >/dev/null; then
    mkdir -p "$work/darktable"
    dt=$(best_ms darktable-cli "$photo" "$work/out.jpg" --core --configdir "$work/darktable")
  fi
  if command -v rawtherapee-cli >/dev/null; then
    rt=$(best_ms rawtherapee-cli -o "$work/out.jpg" -d -Y -c "$photo")
  fi
  faster=
  for t in $dt $rt; do
    if [ -z "$faster" ] || [ "$t" -lt "$faster" ]; then faster=$t; fi
  done
  ratio=-
  met=-
  if [ -n "$ours" ] && [ -n "$faster" ]; then
    ratio=$(awk -v a="$ours" -v b="$faster" 'BEGIN { printf "%.2f x", a / b }')
    met=$(awk -v a="$ours" -v b="$faster" -v g="$goal" 'BEGIN { print (a <= g * b ? "met" : "not met") }')
  fi
  printf '%-14s %-26s %-16s %-16s %-10s %s\n' "$name" "${ours_text:-$(shown "$ours")}" \
    "$(if command -v darktable-cli >/dev/null; then shown "$dt"; else echo "not installed"; fi)" \
    "$(if command -v rawtherapee-cli >/dev/null; then shown "$rt"; else echo "not installed"; fi)" "$ratio" "$met"
done
echo "load at end: $(cut -d' ' -f1-3 /proc/loadavg)"
