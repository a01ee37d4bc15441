#!/usr/bin/env python3
"""Reads a CSV file (or standard input for "-") with Python's own RFC 4180 reader and prints its
rows as JSON, so that the tests read the inspector's export with a reader that is not ours."""
import csv
import json
import sys

path = sys.argv[1]
with (open(path, newline="", encoding="utf-8") if path != "-" else sys.stdin) as source:
    rows = list(csv.reader(source, strict=True))
json.dump(rows, sys.stdout, ensure_ascii=True)
