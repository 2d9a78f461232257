#!/usr/bin/env python3
"""Runs clang-tidy over the project's sources listed in a build's compile_commands.json.

One clang-tidy process per core. A file's result is kept under BUILD/lint/ and reused while the
file, every header it includes (as the build's dependency log lists them), its compile command,
the .clang-tidy files and clang-tidy itself are unchanged. Exits 1 when any diagnostic remains.

With --marker FILE, only the sources that changed since the commit FILE names are linted: a
changed file, one that includes a changed header (directly or not), and, when a CMakeLists.txt,
cmake/ or CMakePresets.json changed, every file whose compile command differs from the one the
tree of that commit configures to. Everything is linted when FILE is missing or names an unknown
commit, or when clang-tidy, the compiler, a .clang-tidy file or the lint scripts changed. With
--all, everything is linted and, when it is clean, FILE is written with the commit it started
from.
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
import tarfile
import tempfile
import time

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".hxx", ".inc", ".c", ".cc", ".cpp", ".cxx")
# A change here may change every file's lint.
EVERYTHING = re.compile(r"(^|/)\.clang-tidy$|^scripts/lint\.(py|sh)$")
# A change here may change compile commands: they are compared with the marker's commit's.
BUILD_FILES = re.compile(r"(^|/)CMakeLists\.txt$|^CMakePresets\.json$|^cmake/")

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
    p.add_argument("--marker", help="the file naming the commit whose whole lint was clean")
    p.add_argument("--all", action="store_true",
                   help="lint everything; when clean, write the marker with the current commit")
    return p.parse_args()


def git(root, *args):
    """A git command's output, or None when it fails (no git, not a clone, unknown commit)."""
    try:
        return subprocess.run(["git", "-C", root, *args], check=True, capture_output=True,
                              text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None


def first_line(command):
    try:
        out = subprocess.run(command, capture_output=True, text=True).stdout
    except OSError:
        return "missing"
    return out.strip().splitlines()[0] if out.strip() else "unknown"


def tool_versions(tidy, database):
    """What the lint's outcome depends on besides the sources (the compiler's own headers)."""
    compiler = shlex.split(database[0]["command"])[0] if database else "none"
    return {"clang-tidy": first_line([tidy, "--version"]),
            "compiler": first_line([compiler, "--version"])}


def read_marker(path):
    values = {}
    try:
        with open(path) as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    key, _, value = line.rstrip("\n").partition(" ")
                    values[key] = value
    except OSError:
        pass
    return values


def write_marker(path, commit, versions):
    with open(path + ".tmp", "w") as f:
        f.write("# Written by `scripts/test.sh --lint --all` when the whole tree linted clean at\n"
                "# this commit; `scripts/test.sh --lint` lints what changed since (scripts/lint.py).\n")
        f.write(f"commit {commit}\n")
        for key in sorted(versions):
            f.write(f"{key} {versions[key]}\n")
    os.replace(path + ".tmp", path)


def includers(root):
    """Repository file -> the repository files that include it, from their #include lines
    (spelled from the repository root, or beside the including file)."""
    listed = git(root, "ls-files", "--cached", "--others", "--exclude-standard")
    files = [f for f in (listed or "").splitlines() if f.endswith(SOURCE_SUFFIXES)]
    known = set(files)
    graph = {}
    for f in files:
        try:
            with open(os.path.join(root, f), errors="replace") as text:
                names = INCLUDE.findall(text.read())
        except OSError:
            continue
        for name in names:
            for candidate in (name, os.path.normpath(os.path.join(os.path.dirname(f), name))):
                if candidate in known:
                    graph.setdefault(candidate, set()).add(f)
                    break
    return graph


def changed_selection(root, marker, versions):
    """The repository paths to lint since the marker, or None for everything (with why)."""
    values = read_marker(marker)
    commit = values.get("commit")
    if not commit:
        return None, f"{os.path.relpath(marker, root)} names no commit"
    for key, value in versions.items():
        if values.get(key) != value:
            return None, f"{key} is not the one of the last whole lint"
    diff = git(root, "diff", "--name-only", "--no-renames", commit, "--")
    if diff is None:
        return None, f"commit {commit[:12]} of the last whole lint is not in this clone"
    untracked = git(root, "ls-files", "--others", "--exclude-standard") or ""
    changed = set(diff.splitlines()) | set(untracked.splitlines())
    for path in changed:
        if EVERYTHING.search(path):
            return None, f"{path} changed"
    graph = includers(root)
    selected, todo = set(), [p for p in changed if p.endswith(SOURCE_SUFFIXES)]
    while todo:
        path = todo.pop()
        if path not in selected:
            selected.add(path)
            todo.extend(graph.get(path, ()))
    build_files = any(BUILD_FILES.search(p) for p in changed)
    return (selected, commit if build_files else None), f"changed since {commit[:12]}"


def lint_command(command):
    """The build's compile command as clang-tidy is given it."""
    # Clang's -Wconversion also covers signedness, which GCC's (the build's) leaves out.
    return shlex.join(without_precompiled_header(shlex.split(command)) + ["-Wno-sign-conversion"])


def comparable(command, root):
    """A lint command with the clone's place and -Werror (no matter to clang-tidy) left out."""
    return " ".join(a for a in shlex.split(command.replace(root, "@ROOT@")) if a != "-Werror")


def commands_at(root, commit):
    """The (source path, comparable lint command) pairs of the debug preset's configuration of
    the tree of `commit`; None when that fails."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        archive = os.path.join(tmp, "tree.tar")
        if git(root, "archive", "--format=tar", "-o", archive, commit) is None:
            return None
        with tarfile.open(archive) as tar:
            tar.extractall(src)
        proc = subprocess.run(["cmake", "--preset", "debug"], cwd=src, capture_output=True)
        if proc.returncode != 0:
            return None
        with open(os.path.join(src, "build", "debug", "compile_commands.json")) as f:
            database = json.load(f)
        return {(os.path.relpath(e["file"], src), comparable(lint_command(e["command"]), src))
                for e in database}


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
        command = lint_command(e["command"])
        entries.append({"directory": e["directory"], "file": e["file"], "command": command,
                        "object": object_of(shlex.split(command))})
    with open(os.path.join(lint_dir, "compile_commands.json"), "w") as f:
        json.dump([{k: e[k] for k in ("directory", "command", "file")} for e in entries], f,
                  indent=1)
    all_entries = entries

    versions = tool_versions(opts.tidy, database)
    # The commit the sources are read at: commits made while the lint runs are not linted.
    head = (git(root, "rev-parse", "HEAD") or "").strip()
    marker = os.path.abspath(opts.marker) if opts.marker else None
    scope = "every file"
    if marker and not opts.all:
        selection, why = changed_selection(root, marker, versions)
        if selection is None:
            scope = f"every file ({why})"
        else:
            paths, build_commit = selection
            before = commands_at(root, build_commit) if build_commit else set()

            def chosen(entry):
                rel = os.path.relpath(entry["file"], root)
                if before is None or rel in paths:
                    return True
                return bool(build_commit) and (rel, comparable(entry["command"], root)) not in before

            entries = [e for e in entries if chosen(e)]
            scope = f"{len(entries)} of {len(all_entries)} files, those {why}"
            if build_commit and before is None:
                scope += "; the build files changed and the old tree does not configure: all"
            elif build_commit:
                scope += ", or whose compile command the changed build files changed"
    print(f"lint: {scope}", flush=True)

    hasher = Hasher()
    version = subprocess.run([opts.tidy, "--version"], capture_output=True, text=True).stdout
    configs = []
    for d, subdirs, names in os.walk(root):
        if d == root:  # build folders and git's own files hold no .clang-tidy of the project
            subdirs[:] = [s for s in subdirs if s != ".git" and not s.startswith("build")]
        if ".clang-tidy" in names:
            configs.append(os.path.join(d, ".clang-tidy"))
    configs.sort()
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
    used = {k for k in map(key_of, all_entries) if k}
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
    if opts.all and marker:
        if head:
            write_marker(marker, head, versions)
            print(f"lint: {os.path.relpath(marker, root)} now names {head[:12]}; commit it")
        else:
            print("lint: not a git clone, no marker written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
