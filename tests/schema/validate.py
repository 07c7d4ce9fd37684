#!/usr/bin/env python3
"""Validates documents against one of serigen's JSON Schemas, as an editor or
a script would: a real validator, by draft 2020-12 and by draft 7 alike.

    validate.py [--invalid] SCHEMA FILE...

A .toml FILE is read with Python's tomllib (a TOML date becomes its ISO 8601
text, as a TOML editor gives it to a schema); any other FILE is JSON. Exit 0
when every FILE validates (with --invalid: when none does); otherwise one
line per FILE that does not, and exit 1.
"""
import datetime
import json
import sys
import tomllib

import jsonschema


def as_json(value):
    if isinstance(value, dict):
        return {k: as_json(v) for k, v in value.items()}
    if isinstance(value, list):
        return [as_json(v) for v in value]
    if isinstance(value, (datetime.date, datetime.datetime, datetime.time)):
        return value.isoformat()
    return value


def main():
    args = sys.argv[1:]
    invalid = args[:1] == ["--invalid"]
    if invalid:
        args = args[1:]
    schema = json.load(open(args[0], encoding="utf-8"))
    validators = [jsonschema.Draft202012Validator, jsonschema.Draft7Validator]
    for v in validators:
        v.check_schema(schema)
    failed = 0
    for name in args[1:]:
        if name.endswith(".toml"):
            with open(name, "rb") as f:
                document = as_json(tomllib.load(f))
        else:
            with open(name, encoding="utf-8") as f:
                document = json.load(f)
        verdicts = []
        for v in validators:
            errors = sorted(v(schema).iter_errors(document), key=lambda e: list(e.path))
            verdicts.append(errors)
        if bool(verdicts[0]) != bool(verdicts[1]):
            print("%s: draft 2020-12 and draft 7 disagree" % name)
            failed += 1
        elif invalid and not verdicts[0]:
            print("%s: valid, but should not be" % name)
            failed += 1
        elif not invalid and verdicts[0]:
            e = verdicts[0][0]
            print("%s: %s at %s" % (name, e.message[:200], "/".join(str(p) for p in e.path)))
            failed += 1
    sys.exit(1 if failed else 0)


main()
