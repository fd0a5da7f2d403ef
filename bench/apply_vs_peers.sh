#!/usr/bin/env bash
# Wall time of `tavik apply` on a 24 MP JPEG and a 24 MP synthetic DNG (full-size JPEG out, default
# edit), and of darktable-cli and rawtherapee-cli on the same files when they are installed; a
# missing peer is skipped, never installed. Each run is repeated (RUNS, default 3) and the best
# time is reported.
#   bench/apply_vs_peers.sh            # after scripts/build
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/default}
runs=${RUNS:-3}
export IRISEL_ALLOW_SOFTWARE_ADAPTER=${IRISEL_ALLOW_SOFTWARE_ADAPTER:-1}
tavik=$build/bin/tavik
export VANTREL_BRISCO_LIB=${VANTREL_BRISCO_LIB:-$PWD/$build/bin/libvantrel_brisco.so}
[ -x "$tavik" ] || { echo "build first: scripts/build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
photos=()
"$build/tools/sample/vantrel_make_sample_photo" "$work/sample24.jpg" 6000 4000
photos+=("$work/sample24.jpg")
if [ -x "$build/tools/sample/vantrel_make_sample_dng" ]; then
  "$build/tools/sample/vantrel_make_sample_dng" "$work/sample24.dng" 6000 4000
  photos+=("$work/sample24.dng")
else
  echo "(no DNG writer in this build: the DNG row is skipped)"
fi

# Best wall time in ms of a command over $runs runs; "failed" when it fails.
best_ms() {
  local best= start end ms i
  for ((i = 0; i < runs; i++)); do
    rm -f "$work"/out.*
    start=$(date +%s%N)
    if ! "$@" >"$work/log" 2>&1; then echo "failed ($(head -c 200 "$work/log" | tr '\n' ' '))"; return; fi
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best ms"
}

printf '%-22s %-14s %s\n' program photo "best of $runs"
for photo in "${photos[@]}"; do
  name=$(basename "$photo")
  printf '%-22s %-14s %s\n' "tavik apply" "$name" "$(best_ms "$tavik" apply "$photo" -o "$work/out.jpg")"
  if command -v darktable-cli >/dev/null; then
    mkdir -p "$work/darktable"
    printf '%-22s %-14s %s\n' darktable-cli "$name" \
      "$(best_ms darktable-cli "$photo" "$work/out.jpg" --core --configdir "$work/darktable")"
  else
    printf '%-22s %-14s %s\n' darktable-cli "$name" "not installed"
  fi
  if command -v rawtherapee-cli >/dev/null; then
    printf '%-22s %-14s %s\n' rawtherapee-cli "$name" "$(best_ms rawtherapee-cli -o "$work/out.jpg" -d -Y -c "$photo")"
  else
    printf '%-22s %-14s %s\n' rawtherapee-cli "$name" "not installed"
  fi
done
