#!/usr/bin/env bash
# Builds the 16-bit profile and runs the newest example program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/p16" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVCL16=ON >/dev/null
cmake --build "$root/build/p16" -j "$(nproc)" --target formcheck
"$root/build/p16/tools/formcheck/formcheck" "$root/examples/forms/sample.dfm" "$@"
