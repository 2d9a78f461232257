#!/usr/bin/env python3
"""Prints the tests of a ctest run (its Testing/Temporary/LastTest.log) that failed only because
LeakSanitizer's own tracer crashed at exit after every test in them had passed: the tracer reads
the threads with ptrace, and under a heavy load it has been seen to fault on a thread that the
GL driver left running. Those, and only those, are worth running once more."""
import re
import sys


def tracer_crashes(log_text):
    out = []
    # A test's block runs from its "N/M Testing:" line to the next one; it has rules of dashes
    # of its own, round its output.
    for block in re.split(r"^(?=\d+/\d+ Testing: )", log_text, flags=re.M):
        name = re.search(r"^\d+/\d+ Testing: (\S+)$", block, flags=re.M)
        if not name or "Test Failed." not in block:
            continue
        crashed = "LeakSanitizer has encountered a fatal error" in block
        passed = re.search(r"^\[  PASSED  \] \d+ tests?\.$", block, flags=re.M)
        failed = re.search(r"^\[  FAILED  \]", block, flags=re.M)
        if crashed and passed and not failed:
            out.append(name.group(1))
    return out


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        for test in tracer_crashes(f.read()):
            print(test)
