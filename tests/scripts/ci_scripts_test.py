#!/usr/bin/env python3
"""The CI scripts' own decisions: the soak's verdict on a memory series, which files the lint
checks after a change, and which failed tests ran into a sanitizer's own crash."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import lint  # noqa: E402
import sanitizer_crashes  # noqa: E402


def soak_log(journeys, minutes=()):
    """A soak's output: (seconds, MB) after each journey, and (minute, MB) at minute marks."""
    lines = [f"soak: journey {i + 1}: 1000 s of game time in 60.0 s, resident after it "
             f"{mb} MB at {t} s" for i, (t, mb) in enumerate(journeys)]
    lines += [f"soak: minute {m}: 3 journeys (0 failed), resident {mb} MB, peak 300.0 MB"
              for m, mb in minutes]
    return "\n".join(lines) + "\n"


class SoakVerdict(unittest.TestCase):
    def verdict(self, text, limit="1"):
        with tempfile.NamedTemporaryFile("w", suffix=".log") as f:
            f.write(text)
            f.flush()
            proc = subprocess.run([sys.executable, str(ROOT / "scripts/soak_verdict.py"), f.name,
                                   limit], capture_output=True, text=True)
        return proc.returncode, proc.stdout

    def test_series(self):
        flat = [250, 246, 242.3, 243.4, 246.2, 244.1, 242.9, 244.9, 243.0, 244.5]
        cases = [  # name, journeys (seconds, MB), minute marks, passes, words in the output
            ("no journey", [], [], False, "no journey completed"),
            ("one journey: too short", [(120, 240.0)], [], True, "too few for a trend"),
            ("flat and noisy", [(60 * (i + 1), mb) for i, mb in enumerate(flat)], [], True,
             "242.3, 243.4, 246.2"),
            ("a steady 6 MB per hour", [(120 * (i + 1), 240 + 0.2 * i) for i in range(20)], [],
             False, "keeps growing"),
            ("growing at the minute marks", [(60, 240.0), (120, 241.0)],
             [(m, 240 + 0.5 * m) for m in range(1, 30)], False, "at the minute marks keeps"),
        ]
        for name, journeys, minutes, passes, words in cases:
            with self.subTest(name):
                code, out = self.verdict(soak_log(journeys, minutes))
                self.assertEqual(code == 0, passes, out)
                self.assertIn(words, out)


class SanitizerCrashes(unittest.TestCase):
    def test_only_a_tracer_crash_after_passing_is_picked(self):
        def block(n, name, body, passed):  # as ctest writes LastTest.log
            rule = "-" * 58 + "\n"
            return (f"{n}/9 Testing: {name}\n{n}/9 Test: {name}\nOutput:\n{rule}{body}\n"
                    f"<end of output>\nTest time =   1.28 sec\n{rule}"
                    f"Test {'Passed' if passed else 'Failed'}.\n{rule}\n")
        crash = "LeakSanitizer has encountered a fatal error."
        log = "".join([
            block(1, "A.TracerCrashAfterPassing", f"[  PASSED  ] 1 test.\n{crash}", False),
            block(2, "B.RealFailure", "[  FAILED  ] B.RealFailure\n[  PASSED  ] 0 tests.", False),
            block(3, "C.LeakReported", "[  PASSED  ] 1 test.\nERROR: LeakSanitizer: detected "
                  "memory leaks", False),
            block(4, "D.FailedThenTracerCrash", f"[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test"
                  f"\n{crash}", False),
            block(5, "E.Passed", "[  PASSED  ] 1 test.", True),
        ])
        self.assertEqual(sanitizer_crashes.tracer_crashes(log), ["A.TracerCrashAfterPassing"])


class LintSelection(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        files = {
            "engine/core/log.h": "#pragma once\n",
            "engine/core/world.h": '#pragma once\n#include "engine/core/log.h"\n',
            "engine/core/world.cpp": '#include "engine/core/world.h"\n',
            "engine/math/vec.cpp": "int v;\n",
            "tests/core/helper.h": "#pragma once\n",
            "tests/core/world_test.cpp": '#include "helper.h"\n#include "engine/core/world.h"\n',
            "tests/core/CMakeLists.txt": "\n",
            ".clang-tidy": "Checks: '-*'\n",
        }
        for path, text in files.items():
            self.write(path, text)
        self.git("init", "-q")
        self.git("add", "-A")
        self.git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "start")
        self.versions = {"clang-tidy": "14", "compiler": "12"}
        self.marker = os.path.join(self.root, ".ci/lint-passed")
        os.makedirs(os.path.dirname(self.marker))
        head = self.git("rev-parse", "HEAD").strip()
        lint.write_marker(self.marker, head, self.versions)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def git(self, *args):
        return subprocess.run(["git", "-C", self.root, *args], check=True, capture_output=True,
                              text=True).stdout

    def test_what_a_change_brings_in(self):
        cases = [  # name, changed file, what is linted (None: everything)
            ("nothing changed", None, set()),
            ("a source", "engine/math/vec.cpp", {"engine/math/vec.cpp"}),
            ("a header and who includes it, directly or not", "engine/core/log.h",
             {"engine/core/log.h", "engine/core/world.h", "engine/core/world.cpp",
              "tests/core/world_test.cpp"}),
            ("a header included from beside it", "tests/core/helper.h",
             {"tests/core/helper.h", "tests/core/world_test.cpp"}),
            ("a new file", "engine/math/new.cpp", {"engine/math/new.cpp"}),
            ("the checks", ".clang-tidy", None),
        ]
        for name, changed, expected in cases:
            with self.subTest(name):
                self.git("checkout", "-q", ".")
                self.git("clean", "-qfd", "engine")
                if changed:
                    self.write(changed, "// changed\n")
                selection, why = lint.changed_selection(self.root, self.marker, self.versions)
                if expected is None:
                    self.assertIsNone(selection, why)
                else:
                    self.assertIsNotNone(selection, why)
                    self.assertEqual(selection[0], expected)

    def test_changed_build_files_compare_the_compile_commands_with_the_marked_commit(self):
        selection, _ = lint.changed_selection(self.root, self.marker, self.versions)
        self.assertIsNone(selection[1])
        self.write("tests/core/CMakeLists.txt", "# changed\n")
        selection, _ = lint.changed_selection(self.root, self.marker, self.versions)
        self.assertEqual(selection[1], self.git("rev-parse", "HEAD").strip())

    def test_everything_without_a_usable_marker(self):
        cases = [  # name, marker text, versions
            ("no commit", "# nothing\n", self.versions),
            ("an unknown commit", "commit 0123456789abcdef0123456789abcdef01234567\n",
             self.versions),
            ("another clang-tidy", None, {"clang-tidy": "15", "compiler": "12"}),
            ("another compiler", None, {"clang-tidy": "14", "compiler": "13"}),
        ]
        head = self.git("rev-parse", "HEAD").strip()
        for name, text, versions in cases:
            with self.subTest(name):
                if text is None:
                    lint.write_marker(self.marker, head, self.versions)
                else:
                    with open(self.marker, "w") as f:
                        f.write(text)
                selection, why = lint.changed_selection(self.root, self.marker, versions)
                self.assertIsNone(selection, why)


if __name__ == "__main__":
    unittest.main()
