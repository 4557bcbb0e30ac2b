#!/usr/bin/env python3
"""Fails when a test registered with ctest would run without the environment every test needs.

Usage: every_test_environment.py <ctest> <build folder> <NAME=set:value>...
Each NAME=set:value must be among the test's ENVIRONMENT_MODIFICATION entries.
"""
import json
import subprocess
import sys

ctest, build, required = sys.argv[1], sys.argv[2], sys.argv[3:]
listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], check=True, capture_output=True,
                         text=True)
tests = json.loads(listing.stdout)["tests"]
missing = []
for test in tests:
    entries = []
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT_MODIFICATION":
            entries = prop["value"] if isinstance(prop["value"], list) else [prop["value"]]
    lacking = [r for r in required if r not in entries]
    if lacking:
        missing.append(f"{test['name']}: {', '.join(lacking)}")
if not tests:
    sys.exit("ctest lists no tests")
if missing:
    print(f"{len(missing)} of {len(tests)} tests run without their environment:")
    print("\n".join(missing))
    sys.exit(1)
print(f"all {len(tests)} tests carry {', '.join(required)}")
