#!/usr/bin/env bash
# standalone.sh BUILD SOURCE: installs BUILD into a temporary prefix, moves the
# installed tree elsewhere, and uses it from there as a program outside the
# tree would: the package host finds QUENDEL without a path, pkg-config and
# CMake find the library, examples/standalone builds against it and passes its
# script (its dumps valid under the dump's JSON Schema), and a program of the
# other profile is refused when it configures.
set -euo pipefail
build="$1"
source="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/tree"
prefix="$tmp/tree"

"$prefix/bin/pkghost" QUENDEL | grep -q "profile: 32-bit" || fail "pkghost does not find QUENDEL"

cflags="$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags korvane-quendel)"
include="$(sed -n 's/.*-I\([^ ]*\).*/\1/p' <<<"$cflags")"
[[ -f "$include/Quendel.h" && "$cflags" == *-DKV_16BIT=0* ]] || fail "pkg-config gives: $cflags"

cmake -S "$source/examples/standalone" -B "$tmp/other" -DCMAKE_PREFIX_PATH="$prefix" -DKV_16BIT=ON \
  >"$tmp/other.log" 2>&1 && fail "a 16-bit program configured against the 32-bit tree"
tr -s " \n" " " <"$tmp/other.log" | grep -q "is the 32-bit profile" || fail "no clear refusal: $(cat "$tmp/other.log")"

cmake -S "$source/examples/standalone" -B "$tmp/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$tmp/build" -j 2 >/dev/null

"$tmp/build/standalone" --version | grep -q "(32-bit profile)" || fail "standalone --version names no profile"

export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
"$tmp/build/standalone" --headless --script "$source/tests/install/standalone.txt" >"$tmp/dumps" ||
  fail "the script run ended with exit code $?"
python3 "$source/tests/docs/dumps.py" "$source/docs/dump.schema.json" "$tmp/dumps" ||
  fail "a dump does not follow docs/dump.schema.json"
check() { # check LINE JQ-TEST: the dump on that line passes the test
  sed -n "$1p" "$tmp/dumps" | jq -e "$2" >/dev/null || fail "dump $1 fails $2: $(sed -n "$1p" "$tmp/dumps")"
}
panel='.forms[0].controls[] | select(.name == "MsgPanel1") | .caption'
check 1 '.activeControl == "StandaloneForm.Korvane1"'
check 2 ".activeControl == \"StandaloneForm.Korvane2\" and ($panel) == \"Extensions run from 100 to 9999\""
check 3 '.datasets[0] | .stateName == "dsBrowse" and .fields.FirstName == "Vera" and .fields.PhoneExt == "321"'
echo "standalone passed against the installed tree"
