#!/usr/bin/env python3
"""The soak's verdict on its log (scripts/soak.sh): soak_verdict.py LOG [MB_PER_HOUR]

Fails when no journey completed, or when the least-squares slope of the resident memory over the
samples after the warm-up is above the bound (default 1 MB per hour) by more than twice its
standard error: a flat, noisy series passes, a steady leak fails. Prints both series.
"""
import re
import sys

text = open(sys.argv[1]).read()
limit = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
journeys = [(float(t), float(mb)) for mb, t in re.findall(
    r"^soak: journey \d+: .*resident after it ([\d.]+) MB at ([\d.]+) s$", text, re.M)]
if not journeys:
    print("soak: FAILED: no journey completed")
    sys.exit(1)
# Warm-up: the first two journeys, while the allocators fill their caches. The series are the
# resident size between journeys (no World alive then) and at each minute mark after the warm-up.
warm = journeys[1][0] if len(journeys) >= 2 else float("inf")
minutes = [(60.0 * int(m), float(mb)) for m, mb in re.findall(
    r"^soak: minute (\d+): .*resident ([\d.]+) MB, peak", text, re.M)]
series = {"between journeys": [s for s in journeys if s[0] >= warm],
          "at the minute marks": [s for s in minutes if s[0] > warm]}
failed = False
for name, samples in series.items():
    shown = ", ".join(f"{mb:.1f}" for _, mb in samples) or "none"
    print(f"soak: resident {name} after the warm-up (MB): {shown}")
    if len(samples) < 3:
        print(f"soak: {len(samples)} sample(s) {name}: too few for a trend (3 or more)")
        continue
    hours = [t / 3600.0 for t, _ in samples]
    mbs = [mb for _, mb in samples]
    n = len(samples)
    mean_t, mean_mb = sum(hours) / n, sum(mbs) / n
    sxx = sum((t - mean_t) ** 2 for t in hours)
    slope = sum((t - mean_t) * (mb - mean_mb) for t, mb in zip(hours, mbs)) / sxx
    residual = sum((mb - mean_mb - slope * (t - mean_t)) ** 2 for t, mb in zip(hours, mbs))
    error = (residual / (n - 2) / sxx) ** 0.5
    print(f"soak: slope {name}: {slope:+.2f} MB per hour (standard error {error:.2f}, "
          f"bound {limit:g})")
    if slope - 2 * error > limit:
        print(f"soak: FAILED: the resident memory {name} keeps growing")
        failed = True
print(f"soak: {len(journeys)} whole journey(s) checked")
if failed:
    sys.exit(1)
print("soak: OK")
