#!/usr/bin/env python3
"""Runs clang-tidy over the project's sources listed in a build's compile_commands.json.

One clang-tidy process per core. A file's result is kept under BUILD/lint/ and reused while the
file, every header it includes (as the build's dependency log lists them), its compile command,
the .clang-tidy files and clang-tidy itself are unchanged. Exits 1 when any diagnostic remains.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): ")
NOISE = re.compile(r"^(\d+ warnings? (and \d+ errors? )?generated\.|\d+ errors? generated\.|"
                   r"Suppressed \d+ warnings.*|Use -header-filter=.*|"
                   r"Error while processing .*)$")


def parse_args():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--build", required=True, help="build folder with compile_commands.json")
    p.add_argument("--tidy", required=True, help="the clang-tidy program")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--files", default=r"/(engine|game|app|tests)/",
                   help="regex on the source path, relative to the repository")
    return p.parse_args()


def without_precompiled_header(args):
    """The build's precompiled header is GCC's; clang-tidy cannot read it, and each file must
    stand on its own includes anyway."""
    out, i = [], 0
    while i < len(args):
        if args[i] == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            i += 2
            continue
        if args[i] != "-Winvalid-pch":
            out.append(args[i])
        i += 1
    return out


def ninja_deps(build):
    """Object file -> the files it was compiled from, as the last build saw them."""
    try:
        text = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    deps, current = {}, None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            obj, _, state = line.partition(": #deps")
            current = obj if state.rstrip().endswith("(VALID)") else None
            if current:
                deps[current] = []
        elif current:
            deps[current].append(line.strip())
    return deps


class Hasher:
    def __init__(self):
        self.memo = {}

    def file(self, path):
        if path not in self.memo:
            try:
                with open(path, "rb") as f:
                    self.memo[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.memo[path] = "missing"
        return self.memo[path]


def object_of(args):
    return args[args.index("-o") + 1] if "-o" in args else None


def split_blocks(output):
    """Diagnostic blocks (a headline and its notes and source lines), without clang-tidy's
    progress lines."""
    blocks, current = [], None
    for line in output.splitlines():
        if NOISE.match(line):
            continue
        if DIAGNOSTIC.match(line):
            current = [line]
            blocks.append(current)
        elif current is not None:
            current.append(line)
    return blocks


def main():
    opts = parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(opts.build)
    lint_dir = os.path.join(build, "lint")
    cache_dir = os.path.join(lint_dir, "cache")
    os.makedirs(cache_dir, exist_ok=True)

    with open(os.path.join(build, "compile_commands.json")) as f:
        database = json.load(f)
    wanted = re.compile(opts.files)
    entries = []
    for e in database:
        rel = os.path.relpath(e["file"], root)
        if rel.startswith("..") or not wanted.search("/" + rel):
            continue
        # Clang's -Wconversion also covers signedness, which GCC's (the build's) leaves out.
        args = without_precompiled_header(shlex.split(e["command"])) + ["-Wno-sign-conversion"]
        entries.append({"directory": e["directory"], "file": e["file"],
                        "command": shlex.join(args), "object": object_of(args)})
    with open(os.path.join(lint_dir, "compile_commands.json"), "w") as f:
        json.dump([{k: e[k] for k in ("directory", "command", "file")} for e in entries], f,
                  indent=1)

    hasher = Hasher()
    version = subprocess.run([opts.tidy, "--version"], capture_output=True, text=True).stdout
    configs = sorted(os.path.join(d, ".clang-tidy") for d, _, names in os.walk(root)
                     if ".clang-tidy" in names and not d.startswith(build))
    common = hashlib.sha256()
    common.update(version.encode())
    common.update(hasher.file(os.path.abspath(__file__)).encode())
    for c in configs:
        common.update(c.encode() + hasher.file(c).encode())
    deps = ninja_deps(build)

    def key_of(entry):
        files = deps.get(entry["object"])
        if not files:
            return None
        h = common.copy()
        h.update(entry["command"].encode())
        for path in [entry["file"]] + files:
            full = path if os.path.isabs(path) else os.path.join(entry["directory"], path)
            h.update(full.encode() + hasher.file(full).encode())
        return h.hexdigest()

    def lint(entry):
        key = key_of(entry)
        cached = os.path.join(cache_dir, key) if key else None
        if cached and os.path.exists(cached):
            with open(cached) as f:
                return entry, 0, f.read(), True
        proc = subprocess.run([opts.tidy, "-p", lint_dir, "--quiet", entry["file"]],
                              capture_output=True, text=True)
        output = proc.stdout + proc.stderr
        if cached and proc.returncode == 0:
            with open(cached + ".tmp", "w") as f:
                f.write(output)
            os.replace(cached + ".tmp", cached)
        return entry, proc.returncode, output, False

    start = time.monotonic()
    seen, shown, failed, reused = set(), [], [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=opts.jobs) as pool:
        for entry, code, output, was_cached in pool.map(lint, entries):
            reused += was_cached
            blocks = split_blocks(output)
            for b in blocks:
                if b[0] not in seen:
                    seen.add(b[0])
                    shown.append(b)
            if code != 0 and not blocks:
                failed.append((entry["file"], output))
    elapsed = time.monotonic() - start
    # Results of files that changed since are of no further use.
    used = {k for k in map(key_of, entries) if k}
    for name in os.listdir(cache_dir):
        if name not in used:
            os.remove(os.path.join(cache_dir, name))

    for b in sorted(shown, key=lambda b: b[0]):
        print("\n".join(b))
    for path, output in failed:
        print(f"lint: clang-tidy failed on {path}:\n{output}", file=sys.stderr)
    summary = (f"{len(entries)} files ({reused} unchanged since their last lint) "
               f"in {elapsed:.0f}s with {opts.jobs} jobs")
    if shown or failed:
        print(f"lint: {len(shown)} diagnostic(s) in {summary}", file=sys.stderr)
        return 1
    print(f"lint: clean, {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
