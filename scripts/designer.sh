#!/usr/bin/env bash
# Builds the 32-bit profile in build/designer and starts the form designer
# with the package QUENDEL loaded, so that TKorvane is on the palette page
# "Specials" (packages exist in the 32-bit profile only). Arguments go to the
# designer: a form file to open, more --package NAME, or --headless [--script
# FILE] to run it without a display. The build's own output goes to standard
# error, so that standard output is the designer's alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" >&2
cmake -S "$root" -B "$root/build/designer" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_16BIT=OFF >/dev/null
cmake --build "$root/build/designer" -j "$(nproc)" --target designer quendel >&2
exec "$root/build/designer/tools/designer/designer" --package QUENDEL "$@"
