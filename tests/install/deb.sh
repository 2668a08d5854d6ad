#!/usr/bin/env bash
# deb.sh BUILD: makes the Debian package of BUILD and checks it against the
# install: it holds the same files (under /usr), it depends on the Debian
# package of every shared library that the installed programs and libraries
# need from outside the tree and on the PostgreSQL client library that the data
# library loads itself, and its programs run where it is unpacked.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$tmp/cpack" >/dev/null)
deb="$(echo "$tmp"/cpack/*.deb)"
[[ -f "$deb" ]] || fail "cpack made no .deb"
cmake --install "$build" --prefix "$tmp/tree" >/dev/null

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub("^\\./usr/", "", $6); print $6 }' | sort >"$tmp/deb.files"
(cd "$tmp/tree" && find . -type f -printf '%P\n' | sort) >"$tmp/tree.files"
diff "$tmp/tree.files" "$tmp/deb.files" >&2 || fail "the package's files differ from the install (< install, > package)"

depends="$(dpkg-deb -f "$deb" Depends)"
# The libraries from outside the tree that its programs and libraries name
# (not those these load in turn), where the loader finds them.
elves="$(find "$tmp/tree" -type f \( -path '*/bin/*' -o -name '*.so' \))"
needed="$(readelf -d $elves | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)"
libraries="$(ldd $elves | awk -v needed="$needed" -v tree="$tmp/" '
  BEGIN { n = split(needed, names, "\n"); for (i = 1; i <= n; i++) want[names[i]] = 1 }
  $2 == "=>" && ($1 in want) && index($3, tree) != 1 { print $3 }' | sort -u)"
[[ -n "$libraries" ]] || fail "ldd names no library"
for library in $libraries; do
  package="$(dpkg -S "$library" 2>/dev/null || dpkg -S "$(realpath "$library")")"
  package="${package%%:*}"
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "the tree loads $library of $package, but the package depends on: $depends"
done
[[ ", $depends," == *", fonts-dejavu-core,"* ]] || fail "the package does not depend on the fonts: $depends"
[[ ", $depends," == *", libpq5,"* ]] || fail "the package does not depend on the PostgreSQL client library: $depends"

dpkg-deb -x "$deb" "$tmp/unpacked"
"$tmp/unpacked/usr/bin/pkghost" QUENDEL | grep -q "profile: 32-bit" ||
  fail "pkghost of the unpacked package does not load QUENDEL"
echo "the package holds the install and depends on what it needs: $depends"
