#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the project's own tracked sources, with the
# compile commands of an existing build. Silent when everything is clean; otherwise prints the
# findings and exits non-zero.
#
#   bash scripts/tidy.sh BUILD_DIR [JOBS]
#
# BUILD_DIR must be configured and built already (with GCC or clang), so that the files moc
# generates exist. JOBS defaults to the number of cores. Sources the build does not compile
# (the fuzz harnesses outside a fuzz build, the Windows sound back end) are left out.
#
# Needs clang-tidy-14 and run-clang-tidy-14 (Debian's clang-tidy package); CLANG_TIDY and
# RUN_CLANG_TIDY name other ones.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: bash $0 BUILD_DIR [JOBS]" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ! -d $1 ]]; then
    echo "tidy: no build folder $1" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "tidy: JOBS must be a positive number, not '$jobs'" >&2
    exit 2
fi
db=$build/compile_commands.json
tidy=${CLANG_TIDY:-clang-tidy-14}
runner=${RUN_CLANG_TIDY:-run-clang-tidy-14}
for tool in "$tidy" "$runner"; do
    if ! command -v "$tool" >/dev/null; then
        echo "tidy: $tool not found (Debian: apt-get install clang-tidy)" >&2
        exit 2
    fi
done

if [[ ! -f $db ]]; then
    echo "tidy: $db not found; configure and build $1 first" >&2
    exit 2
fi
if ! find "$build" -path '*_autogen/mocs_compilation.cpp' -print -quit | grep -q .; then
    echo "tidy: $1 has no moc output; build it first" >&2
    exit 2
fi

# A compile database of the tracked sources that the build compiles; files generated in the
# build folder are never tracked, so they are not checked. A source that several targets
# compile (the test fixtures) is checked once, with its first command: the targets differ
# only in include folders and test folder names, and each extra pass of a fixture would add
# its whole time to the run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=$(git -C "$root" ls-files -z -- '*.cpp' | python3 -c '
import json, os, sys
root, db, out = sys.argv[1:4]
tracked = {os.path.realpath(os.path.join(root, name)) for name in sys.stdin.read().split("\0") if name}
picked, seen = [], set()
for entry in json.load(open(db)):
    path = entry["file"]
    if not os.path.isabs(path):
        path = os.path.join(entry["directory"], path)
    path = os.path.realpath(path)
    if path in tracked and path not in seen:
        seen.add(path)
        picked.append(entry)
json.dump(picked, open(os.path.join(out, "compile_commands.json"), "w"), indent=1)
print(len(picked))
' "$root" "$db" "$work")
if [[ $count -eq 0 ]]; then
    echo "tidy: $db compiles none of the tracked sources" >&2
    exit 2
fi

# run-clang-tidy prints every command it runs, and clang-tidy counts the warnings it hid in
# system headers, so the output is kept back unless something was found. A GCC build may
# pass warning options clang does not know; those are not findings in the code.
log=$work/tidy.log
status=0
"$runner" -clang-tidy-binary "$tidy" -p "$work" -j "$jobs" -quiet \
    -extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || status=$?
if [[ $status -ne 0 ]] || grep -qE '(warning|error): ' "$log"; then
    noise='^(clang-tidy(-[0-9]+)? |[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?generated\.$)'
    if [[ -t 1 ]]; then
        grep -vE "$noise" "$log" || true
    else
        sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -vE "$noise" || true
    fi
    echo "tidy: clang-tidy found problems (see above)" >&2
    exit 1
fi
