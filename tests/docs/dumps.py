"""dumps.py SCHEMA FILE...: every line of each FILE, a dump of the driver,
must be valid under the JSON Schema SCHEMA (docs/dump.schema.json)."""
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1]))
validator = jsonschema.Draft202012Validator(schema)
failed = False
for name in sys.argv[2:]:
    for number, line in enumerate(open(name), 1):
        for error in validator.iter_errors(json.loads(line)):
            path = "/".join(str(p) for p in error.absolute_path)
            print(f"{name}:{number}: /{path}: {error.message}", file=sys.stderr)
            failed = True
sys.exit(1 if failed else 0)
