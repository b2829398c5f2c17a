#!/usr/bin/env bash
# Exports ordavia.svg to the PNGs beside it. Run after changing the drawing;
# the PNGs are kept in the repository, so building never needs this tool
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "ordavia-$size.png" ordavia.svg
done
