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
# Needs clang-tidy-14 (Debian's clang-tidy package), clang++ to preprocess and python3;
# CLANG_TIDY names another clang-tidy. A source unchanged since a clean check is not checked
# again (scripts/tidy.py); BJ_NO_CACHE=1 checks every one. TIDY_UNDER=FOLDER/ checks only
# the sources in that folder.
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
if ! command -v "$tidy" >/dev/null; then
    echo "tidy: $tidy not found (Debian: apt-get install clang-tidy)" >&2
    exit 2
fi

if [[ ! -f $db ]]; then
    echo "tidy: $db not found; configure and build $1 first" >&2
    exit 2
fi
if ! find "$build" -path '*_autogen/mocs_compilation.cpp' -print -quit | grep -q .; then
    echo "tidy: $1 has no moc output; build it first" >&2
    exit 2
fi

# The sources are checked by scripts/tidy.py: each tracked source the build compiles, once,
# and only when it may have changed since a clean check (BJ_CACHE_DIR/tidy; see the script).
source "$root/scripts/cache-env.sh" "$root"
cache_args=()
[[ ${BJ_NO_CACHE:-} == 1 ]] || cache_args=("$BJ_CACHE_DIR/tidy")
python3 "$root/scripts/tidy.py" "$root" "$build" "$jobs" "$tidy" "${cache_args[@]}" || {
    echo "tidy: clang-tidy found problems (see above)" >&2
    exit 1
}
