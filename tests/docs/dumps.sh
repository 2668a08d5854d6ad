#!/usr/bin/env bash
# dumps.sh SOURCE TOLVERN GALLERY DESIGNER: the dumps of the programs, taken
# where they hold what the schema describes (a message dialog, an error
# report, beeps, a locked panel, a modal form, the designer's state), are
# valid under docs/dump.schema.json.
set -euo pipefail
source="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
run() { # run NAME PROGRAM [ARGUMENT...]: the script on standard input, its dumps in NAME
  local name="$1"
  shift
  cat >"$tmp/$name.txt"
  "$@" --headless --script "$tmp/$name.txt" >"$tmp/$name.dumps"
  [[ -s "$tmp/$name.dumps" ]] || { echo "FAIL: $name wrote no dump" >&2; exit 1; }
}
run tolvern "$2" <<'SCRIPT'
dump
click Korvane4
key Home
key Shift+End
key Delete
key Tab
dump
click OK
click Korvane1
key Home
key Shift+End
key Delete
key Tab
dump
key Escape
dump
SCRIPT
run gallery "$3" <<'SCRIPT'
click Button1
dump
key Escape
dump
SCRIPT
run designer "$4" --package QUENDEL <<'SCRIPT'
click Palette.Data Access
click Palette.TTable
click Form1
click Palette.Specials
hover Palette.TKorvane
wait 500
dump
click Palette.TKorvane
click Form1
dump
SCRIPT
python3 "$source/tests/docs/dumps.py" "$source/docs/dump.schema.json" "$tmp"/*.dumps
