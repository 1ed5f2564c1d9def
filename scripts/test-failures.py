#!/usr/bin/env python3
"""Gathers the failed tests of a run, so that a rare failure is kept and can be mended when
it comes again.

    test-failures.py REPORT HISTORY LOG_DIR

Reads every JUnit file ctest wrote into LOG_DIR (*.xml) and every stage log there (*.log).
A test counts as failed when its final result is a failure, and as flaky when a stage's log
shows it failing before a retry passed it. Writes each such test's name, its stage and the
last lines of its output to REPORT, prints REPORT, and appends it to HISTORY with the time
and the commit (HISTORY lives outside the checkout, so later runs on the machine keep it).
Writes nothing, and prints nothing, when every test passed the first time. Exits 0.
"""

import datetime
import glob
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

TAIL_LINES = 40
# ctest's line for a test that did not pass, e.g.
#   "12/40 Test #7: Hand.Bust ..................***Failed    0.02 sec"
CTEST_FAILED = re.compile(
    r"Test\s+#\d+: (\S+) \.*\s*(\*\*\*(?!Skipped)\w+|Subprocess aborted|Exception: \w+)")


def junit_failures(path):
    stage = os.path.splitext(os.path.basename(path))[0]
    try:
        tree = ET.parse(path)
    except (ET.ParseError, OSError):
        return []
    found = []
    for case in tree.iter("testcase"):
        failed = case.get("status") in ("fail", "failed") or case.find("failure") is not None \
            or case.find("error") is not None
        if not failed:
            continue
        out = case.findtext("system-out") or ""
        lines = out.rstrip("\n").splitlines()[-TAIL_LINES:]
        found.append((stage, case.get("name", "?"), lines))
    return found


def log_failures(path):
    stage = os.path.splitext(os.path.basename(path))[0]
    names = []
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            for line in log:
                match = CTEST_FAILED.search(line)
                if match:
                    names.append(match.group(1))
    except OSError:
        pass
    return stage, names


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 0
    report, history, logs = sys.argv[1:4]
    failed = []
    for path in sorted(glob.glob(os.path.join(logs, "*.xml"))):
        failed += junit_failures(path)
    final = {name for _, name, _ in failed}
    flaky = []
    for path in sorted(glob.glob(os.path.join(logs, "*.log"))):
        stage, names = log_failures(path)
        for name in names:
            if name not in final and (stage, name) not in flaky:
                flaky.append((stage, name))
    if not failed and not flaky:
        if os.path.exists(report):
            os.remove(report)
        return 0

    text = []
    for stage, name, lines in failed:
        text.append(f"FAILED {name} (stage {stage}); its last lines:")
        text += ["    " + line for line in lines]
    for stage, name in flaky:
        text.append(f"FLAKY  {name} (stage {stage}): failed, then passed on its retry; "
                    f"its output is in the stage's log")
    body = "\n".join(text) + "\n"
    with open(report, "w", encoding="utf-8") as out:
        out.write(body)
    print(body, end="")
    try:
        commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True,
                                text=True).stdout.strip()
        when = datetime.datetime.now().astimezone().isoformat(timespec="seconds")
        os.makedirs(os.path.dirname(history) or ".", exist_ok=True)
        with open(history, "a", encoding="utf-8") as out:
            out.write(f"=== {when} commit {commit or '?'} on {os.cpu_count()} cores\n{body}")
        print(f"(kept in {report} and added to {history})")
    except OSError:
        print(f"(kept in {report})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
