#!/usr/bin/env python3
"""Runs clang-tidy over the tracked sources that a build compiles, in parallel, and
remembers which were clean.

    tidy.py ROOT BUILD_DIR JOBS CLANG_TIDY [CACHE_DIR]

A source is checked again only when something that can change its findings has changed:
its text after preprocessing (so a header change re-checks every file that includes it),
its compile flags, any tracked .clang-tidy file, the clang-tidy version, or this script's
way of checking. A file with findings is never remembered, so it is checked on every run.
Paths inside ROOT are written relative to it before they are hashed, so that another clone
of the same sources finds what this one remembered. Without CACHE_DIR, or when it cannot be
written, every file is checked.

Prints the findings and exits 1 when there are any; prints one line of figures otherwise.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

# Raised whenever the way a clean result is judged or keyed changes.
KEY_FORMAT = "tidy-cache 1"
# A remembered result not used for this long is dropped.
MAX_AGE_SECONDS = 30 * 24 * 3600
NOISE = re.compile(
    r"^(\d+ (warning|error)s? (and \d+ (warning|error)s? )?generated\.$"
    r"|Suppressed \d+ warnings|Use -header-filter=|Use -system-headers)"
)
FINDING = re.compile(r"(warning|error): ")
ANSI = re.compile(r"\x1b\[[0-9;]*m")


def tracked(root, pattern):
    out = subprocess.run(
        ["git", "-C", root, "ls-files", "-z", "--", pattern],
        check=True, capture_output=True).stdout.decode()
    return [name for name in out.split("\0") if name]


def entry_arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_command(args, compiler):
    """The entry's compile command turned into one that writes the preprocessed text,
    comments kept (NOLINT lives in comments) and line markers left out (they name paths)."""
    out = [compiler]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg == "-c" or arg.startswith("-o"):
            continue
        out.append(arg)
    out += ["-E", "-P", "-C", "-Wno-unknown-warning-option", "-o", "-"]
    return out


def remembered(mark, key):
    """Whether a clean check of this key is on record: a damaged or unreadable record
    counts as none."""
    try:
        with open(mark, encoding="ascii") as record:
            if record.read() != key + "\n":
                return False
        os.utime(mark)
    except (OSError, UnicodeDecodeError):
        return False
    return True


class Checker:
    def __init__(self, root, work_db, tidy, cache, salt):
        self.root = root
        self.work_db = work_db
        self.tidy = tidy
        self.cache = cache
        self.salt = salt
        self.compiler = shutil.which("clang++-14") or shutil.which("clang++")

    def normalise(self, text):
        return text.replace(self.root, "@ROOT@")

    def key(self, entry, path):
        if not self.cache or not self.compiler:
            return None
        args = entry_arguments(entry)
        command = preprocess_command(args, self.compiler)
        done = subprocess.run(command, cwd=entry["directory"], capture_output=True)
        if done.returncode != 0:
            return None
        digest = hashlib.sha256()
        for part in (self.salt, os.path.relpath(path, self.root),
                     self.normalise(" ".join(args[1:]))):
            digest.update(part.encode())
            digest.update(b"\0")
        digest.update(self.normalise(done.stdout.decode(errors="surrogateescape"))
                      .encode(errors="surrogateescape"))
        return digest.hexdigest()

    def check(self, entry, path):
        key = self.key(entry, path)
        if key:
            mark = os.path.join(self.cache, key[:2], key)
            if remembered(mark, key):
                return path, True, ""
        done = subprocess.run(
            [self.tidy, "-p", self.work_db, "--quiet",
             "--extra-arg=-Wno-unknown-warning-option", path],
            cwd=entry["directory"], capture_output=True)
        output = ANSI.sub("", (done.stdout + done.stderr).decode(errors="replace"))
        lines = [line for line in output.splitlines() if line and not NOISE.match(line)]
        clean = done.returncode == 0 and not any(FINDING.search(line) for line in lines)
        if clean and key:
            try:
                os.makedirs(os.path.dirname(mark), exist_ok=True)
                partial = f"{mark}.{os.getpid()}.new"
                with open(partial, "w", encoding="ascii") as out:
                    out.write(key + "\n")
                os.replace(partial, mark)
            except OSError:
                pass  # only the next run is slower
        return path, False, "" if clean else "\n".join(lines)


def usable_cache(cache):
    if not cache:
        return None
    try:
        os.makedirs(cache, exist_ok=True)
        with tempfile.NamedTemporaryFile(dir=cache):
            pass
    except OSError:
        print(f"tidy: {cache} cannot be written; every file is checked", file=sys.stderr)
        return None
    return cache


def prune(cache):
    now = time.time()
    for folder, _, files in os.walk(cache):
        for name in files:
            path = os.path.join(folder, name)
            try:
                if now - os.stat(path).st_mtime > MAX_AGE_SECONDS:
                    os.remove(path)
            except OSError:
                pass


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    root, build, jobs, tidy = sys.argv[1:5]
    root = os.path.realpath(root)
    build = os.path.realpath(build)
    cache = usable_cache(sys.argv[5] if len(sys.argv) == 6 else None)

    # TIDY_UNDER limits the check to the sources in one folder (the fuzz build's harnesses:
    # the rest of that build is the same code the suite's build checks).
    under = os.environ.get("TIDY_UNDER", "")
    sources = {os.path.realpath(os.path.join(root, name)) for name in tracked(root, "*.cpp")
               if name.startswith(under)}
    # A source that several targets compile (the test fixtures) is checked once, with its
    # first command: the targets differ only in include folders and test folder names.
    picked, seen = [], set()
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as db:
        for entry in json.load(db):
            path = entry["file"]
            if not os.path.isabs(path):
                path = os.path.join(entry["directory"], path)
            path = os.path.realpath(path)
            if path in sources and path not in seen:
                seen.add(path)
                picked.append((entry, path))
    if not picked:
        print(f"tidy: {build}/compile_commands.json compiles none of the tracked sources",
              file=sys.stderr)
        return 2

    version = subprocess.run([tidy, "--version"], check=True,
                             capture_output=True).stdout.decode()
    salt = hashlib.sha256()
    salt.update(KEY_FORMAT.encode() + b"\0" + version.encode() + b"\0")
    for name in sorted(tracked(root, "*.clang-tidy") + tracked(root, ".clang-tidy")):
        salt.update(name.encode() + b"\0")
        with open(os.path.join(root, name), "rb") as config:
            salt.update(config.read() + b"\0")

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "compile_commands.json"), "w", encoding="utf-8") as out:
            json.dump([entry for entry, _ in picked], out, indent=1)
        checker = Checker(root, work, tidy, cache, salt.hexdigest())
        findings, reused = [], 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=int(jobs)) as pool:
            for path, was_reused, found in pool.map(lambda p: checker.check(*p), picked):
                reused += was_reused
                if found:
                    findings.append((path, found))
    if cache:
        prune(cache)
    for path, found in sorted(findings):
        print(f"--- {os.path.relpath(path, root)}")
        print(found)
    checked = len(picked) - reused
    print(f"tidy: {len(picked)} files, {checked} checked, {reused} unchanged since a clean check"
          + (f", {len(findings)} with findings" if findings else ""))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
