#!/usr/bin/env bash
# Builds the 16-bit profile in build/run and runs Tolvern, the demonstration
# program (in a window; add --headless [--script FILE] to run it without a
# display). The build's own output goes to standard error, so that standard
# output is the program's alone (a script's dump lines, for example).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" >&2
# A folder of its own: the test command builds with other flags, and sharing
# a folder would rebuild everything at each switch.
cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_16BIT=ON >/dev/null
cmake --build "$root/build/run" -j "$(nproc)" --target tolvern >&2
exec "$root/build/run/demo/tolvern" "$@"
