#!/bin/sh
# Builds the Debian package of a build folder into a temporary folder and has lintian check
# it as Debian's archive does, pedantic tags included: any error or warning fails. Without
# lintian the check is skipped (exit 77); the test set-up installs it. So is it when a reason
# is given why the build makes no package to judge (a debug build).
#
# usage: check_deb.sh BUILD_DIR [REASON]
set -eu
build=$1
not_a_package=${2:-}

if [ -n "$not_a_package" ]; then
    echo "skipped: only a release build is judged, and $not_a_package" >&2
    exit 77
fi

command -v lintian >/dev/null || { echo "lintian is missing: skipped" >&2; exit 77; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; echo "FAIL: cpack could not build the package" >&2; exit 1; }
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FAIL: cpack made no .deb" >&2; exit 1; }

# lintian says so when it runs as root; that is no finding about the package.
lintian --pedantic --display-info "$deb" >"$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
if grep -E '^[EW]: ' "$out/lintian.log" >/dev/null; then
    echo "FAIL: lintian reports errors or warnings on $(basename "$deb")" >&2
    exit 1
fi
# The hardening flags Debian builds with are only noted, not warned about, when missing.
if grep -E '^I: .* hardening-no-' "$out/lintian.log" >/dev/null; then
    echo "FAIL: the program is built without some of Debian's hardening flags" >&2
    exit 1
fi
echo "ok: lintian --pedantic finds no error or warning"
