#!/usr/bin/env bash
# Installs the programs the benchmarks compare with, from Debian's own packages: darktable-cli and
# rawtherapee-cli (bench/apply_vs_peers.sh) and LibRaw's unprocessed_raw (brisco_process_bench).
# Only the benchmarks use them: scripts/setup and the tests never need them.
#   bench/install_peers.sh      # as root, or through sudo when it is there
set -euo pipefail
packages=(darktable rawtherapee libraw-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "peers already installed"; exit 0; }
run=()
[ "$(id -u)" -eq 0 ] || run=(sudo)
"${run[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
