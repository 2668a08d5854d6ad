#!/usr/bin/env bash
# Builds the 16-bit profile and runs Tolvern, the demonstration program (in a
# window; add --headless [--script FILE] to run it without a display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/p16" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_16BIT=ON >/dev/null
cmake --build "$root/build/p16" -j "$(nproc)" --target tolvern
exec "$root/build/p16/demo/tolvern" "$@"
