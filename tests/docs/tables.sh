#!/usr/bin/env bash
# tables.sh FORMCHECK DOCS [--write]: each reference page's property table,
# the lines between "<!-- properties CLASS -->" and "<!-- end properties -->",
# must be what "formcheck --properties CLASS" prints from the class registry.
# With --write the pages are brought up to date instead.
set -euo pipefail
formcheck="$1"
docs="$2"
write="${3:-}"
stale=0
for page in "$docs"/*.md; do
  expected="$(mktemp)"
  trap 'rm -f "$expected"' EXIT
  cls=""
  while IFS= read -r line; do
    if [[ "$line" =~ ^\<!--\ properties\ ([A-Za-z0-9_]+)\ --\>$ ]]; then
      cls="${BASH_REMATCH[1]}"
      printf '%s\n' "$line"
      "$formcheck" --properties "$cls"
    elif [[ "$line" == "<!-- end properties -->" ]]; then
      cls=""
      printf '%s\n' "$line"
    elif [[ -z "$cls" ]]; then
      printf '%s\n' "$line"
    fi
  done <"$page" >"$expected"
  if ! diff -u "$page" "$expected" >&2; then
    if [[ "$write" == --write ]]; then
      cp "$expected" "$page"
      echo "updated $page" >&2
    else
      echo "FAIL: $page differs from the class registry (lines with + are what it says);" \
        "run: bash tests/docs/tables.sh $formcheck docs --write" >&2
      stale=1
    fi
  fi
  rm -f "$expected"
done
exit "$stale"
