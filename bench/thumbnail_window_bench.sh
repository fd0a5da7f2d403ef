#!/usr/bin/env bash
# The thumbnails of a fresh start in the real window: vantrel opens a folder of 24 MP JPEGs with an
# empty configuration (no disk cache) under its own Xvfb; prints when the first screen of
# thumbnails showed and when the last thumbnail was rendered, from the program's start.
# Usage: bench/thumbnail_window_bench.sh [build dir] [photo count] [last screenshot.png]
# The photos are made once by thumbnail_pipeline_bench in $SCRATCH (default
# /tmp/vantrel-thumbnail-bench, the pipeline bench's own) and reused.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
count=${2:-500}
scratch=${SCRATCH:-/tmp/vantrel-thumbnail-bench}
for program in bench/thumbnail_pipeline_bench bench/thumbnail_window_bench bin/vantrel; do
  [[ -x "$build/$program" ]] || { echo "missing $build/$program: build it first" >&2; exit 1; }
done
"$build/bench/thumbnail_pipeline_bench" --scratch "$scratch" --jpegs "$count" --dngs 0 --generate-only
photos="$scratch/jpeg"
if [[ $(find "$photos" -name '*.jpg' | wc -l) -ne $count ]]; then
  # A corpus made for another count: a folder of links to the first photos.
  photos="$scratch/jpeg-$count"
  rm -rf "$photos" && mkdir -p "$photos"
  find "$scratch/jpeg" -name '*.jpg' | sort | head -n "$count" | while read -r f; do ln -s "$f" "$photos/"; done
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
tests/ui/with_xvfb "$build/bench/thumbnail_window_bench" "$build/bin/vantrel" "$photos" "$home" ${3:+"$3"}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
