#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian 12 and checks the result:
#   1. installs what is missing: MinGW-w64 (posix threads), Wine, the fonts, the tools of the
#      checks (scripts/setup-debian.sh --windows);
#   2. finds a Qt 6.4.2 for Windows: the folder in BJ_WINDOWS_QT if it is set, else the one
#      this script keeps in its cache folder, else the ready one in the optional cache
#      folder beside the checkout ($root/../shared/windows-qt), unpacked into the cache once
#      its checksum is right. Only when there is none it builds Qt from Debian's qt6-base
#      source package into the cache (scripts/build-qt-windows.sh): the slow path of a fresh
#      machine, some 2,600 CPU-seconds (23 minutes on two cores);
#   3. cross-builds the game (Release, warnings as errors) and makes the portable zip with
#      CPack: the program, its pictures and sounds, the window icon, Qt's libraries and
#      platform plugin, the compiler's run-time libraries and all their licences;
#   4. makes the installer beside it with NSIS (packaging/windows/installer.nsi), from the
#      zip's folder;
#   5. checks the zip (tests/windows/check-zip.sh), and under Wine installs, plays and
#      uninstalls the installer and plays the zip (tests/windows/smoke.sh).
#
#   BUILD_DIR        the build folder (default: build-windows beside the sources)
#   BJ_WINDOWS_QT    a Qt for Windows to build against (MinGW-w64, shared libraries)
#   BJ_QT_CACHE      where the Qt for Windows is kept (default: ~/.cache/blackjack-windows)
#   BJ_SCREENSHOT    a PNG file for a picture of the table under Wine
#   BJ_SMOKE_TEST    0: build and check the zip, but do not run it under Wine
#   BJ_BUILD_JOBS    parallel build jobs (default: ninja's)
# Prints the wall time of each step; the zip is BUILD_DIR/blackjack-<version>-win64.zip, the
# installer BUILD_DIR/blackjack-<version>-win64-setup.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-windows}
source "$root/scripts/cache-env.sh" "$root"
step_name=
step_started=$SECONDS
step_times=()
end_step() {
    [ -n "$step_name" ] || return 0
    step_times+=("$(printf '%-22s %5d s' "$step_name" $((SECONDS - step_started)))")
    step_name=
}
step() {
    end_step
    echo "== $*"
    step_name=$1
    step_started=$SECONDS
}
report_times() {
    local status=$?
    end_step
    [ ${#step_times[@]} -gt 0 ] || return 0
    echo "== Wall time by step ($(nproc) cores)$([ $status -eq 0 ] || echo ", failed")"
    printf '   %s\n' "${step_times[@]}"
}
trap report_times EXIT

step "packages"
bash "$root/scripts/setup-debian.sh" --windows

qt_version=6.4.2
cache=${BJ_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/blackjack-windows}
cached_qt=$cache/qt-$qt_version-mingw64
# The ready Qt of the optional cache folder, and its checksum as published with it.
ready_tarball=$root/../shared/windows-qt/qt-$qt_version-mingw64-shared.tar.xz
ready_sha256=db79b990b3ad68d3878a17be4398ce32790ba63fb99d009312738f446cdf7d6a
ready_source="Source: Debian's qt6-base 6.4.2+dfsg-10 source package (https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/), Debian's patches applied, cross-built with Debian 12's MinGW-w64."

is_windows_qt() {
    [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/bin/Qt6Core.dll" ] &&
        [ -f "$1/plugins/platforms/qwindows.dll" ]
}

step "Qt for Windows"
host_qt=$(dpkg-query -W -f '${Version}' qt6-base-dev)
[[ $host_qt == "$qt_version"+* ]] || {
    echo "the build machine's Qt is $host_qt; its tools build against Qt $qt_version only" >&2
    exit 1
}
if [ -n "${BJ_WINDOWS_QT:-}" ]; then
    qt=$BJ_WINDOWS_QT
    is_windows_qt "$qt" || { echo "BJ_WINDOWS_QT=$qt is not a Qt for Windows" >&2; exit 1; }
    echo "using BJ_WINDOWS_QT=$qt"
elif is_windows_qt "$cached_qt"; then
    qt=$cached_qt
    echo "using the cached $qt"
else
    qt=$cached_qt
    if [ -f "$ready_tarball" ] &&
        echo "$ready_sha256  $ready_tarball" | sha256sum --check --status; then
        echo "unpacking $(realpath "$ready_tarball") into $qt"
        mkdir -p "$cache"
        unpacking=$(mktemp -d "$cache/unpacking.XXXXXX")
        tar -xJf "$ready_tarball" -C "$unpacking"
        echo "$ready_source" >"$unpacking/qt6-mingw/qt-source.txt"
        rm -rf "$qt"
        mv "$unpacking/qt6-mingw" "$qt"
        rmdir "$unpacking"
    else
        [ -f "$ready_tarball" ] &&
            echo "$(realpath "$ready_tarball") does not have the published checksum: not used"
        echo "No Qt for Windows found: building it from Debian's qt6-base source package, into"
        echo "  $qt"
        echo "This is the slow path of a fresh machine: about 2,600 CPU-seconds, some 10 minutes"
        echo "on 7 cores, 23 on two. It is done once; later runs use what it leaves there."
        bash "$root/scripts/build-qt-windows.sh" "$qt"
    fi
    is_windows_qt "$qt" || { echo "$qt is not a complete Qt for Windows" >&2; exit 1; }
fi

step "cross-build"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DBJ_BUILD_TESTS=OFF \
    "${bj_launcher_args[@]}" \
    >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" ${BJ_BUILD_JOBS:+-j "$BJ_BUILD_JOBS"}

step "package"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/blackjack-$version-win64.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[ -f "$zip" ] || { echo "CPack made no $zip" >&2; exit 1; }
echo "$zip: $(du -h "$zip" | cut -f1)"

step "installer"
# The installer holds what the zip holds, file for file: it is built from the zip's folder.
# Its lists of files are written here, so that the uninstaller removes exactly those.
setup=$build/blackjack-$version-win64-setup.exe
staging=$build/installer
rm -rf "$staging" "$setup"
mkdir -p "$staging"
unzip -q "$zip" -d "$staging"
stage=$(find "$staging" -mindepth 1 -maxdepth 1 -type d)
{
    while IFS= read -r folder; do
        echo "SetOutPath \"\$INSTDIR${folder:+\\${folder//\//\\}}\""
        find "$stage/$folder" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort |
            sed 's/^/File "/; s/$/"/'
    done < <(cd "$stage" && find . -type d | sed 's|^\./\?||' | LC_ALL=C sort)
} >"$staging/files.nsh"
# The files to remove, and apart from them the folders, deepest first, each removed only
# when it is left empty.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) |
    sed 's|/|\\|g; s/^/Delete "$INSTDIR\\/; s/$/"/' >"$staging/uninstall-files.nsh"
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) |
    sed 's|/|\\|g; s/^/RMDir "$INSTDIR\\/; s/$/"/' >"$staging/uninstall-folders.nsh"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$build/assets/icons/blackjack.ico" \
    -DOUTFILE="$setup" -DFILES="$staging/files.nsh" -DUNFILES="$staging/uninstall-files.nsh" \
    -DUNFOLDERS="$staging/uninstall-folders.nsh" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
    "$root/packaging/windows/installer.nsi"
[ -f "$setup" ] || { echo "makensis made no $setup" >&2; exit 1; }
echo "$setup: $(du -h "$setup" | cut -f1)"

step "check the zip"
bash "$root/tests/windows/check-zip.sh" "$zip" "$build/assets/icons/blackjack.ico"

if [ "${BJ_SMOKE_TEST:-1}" != 0 ]; then
    step "smoke test under Wine"
    bash "$root/tests/windows/smoke.sh" --setup "$setup" "$zip" ${BJ_SCREENSHOT:+"$BJ_SCREENSHOT"}
fi
end_step
echo "== done: $zip"
