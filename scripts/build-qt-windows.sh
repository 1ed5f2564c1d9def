#!/usr/bin/env bash
# Builds what the game needs of Qt, for 64-bit Windows: qtbase (Core, Gui, Widgets, the
# Windows platform plugin) as shared libraries, cross-built with Debian's MinGW-w64 (posix
# threads) from Debian's own qt6-base source package, Debian's patches applied. The source
# is the same version as the build machine's Qt, whose moc, rcc and uic the cross-build
# uses. Run as root on Debian 12 (scripts/windows.sh runs it when it finds no Qt for
# Windows).
#
#   bash scripts/build-qt-windows.sh PREFIX
#
#   JOBS   parallel compile jobs (default: every core)
#   WORK   scratch folder (default: a new one in TMPDIR, removed once the build is done)
#
# This is the slow path: about 2,600 CPU-seconds, 10 minutes on 7 cores and 23 on two. It
# prints its progress every 5 %; the full logs stay in the scratch folder while it runs.
# PREFIX appears only once the build is complete; it holds qt-source.txt, which says where
# the source came from (the game's Windows package repeats it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:?usage: build-qt-windows.sh PREFIX}
jobs=${JOBS:-$(nproc)}
[ "$(id -u)" -eq 0 ] || { echo "build-qt-windows.sh: run it as root" >&2; exit 1; }

host_version=$(dpkg-query -W -f '${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$host_version" ] || { echo "build-qt-windows.sh: qt6-base-dev is not installed" >&2; exit 1; }

own_work=
if [ -z "${WORK:-}" ]; then
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/qt-windows-build.XXXXXX")
    own_work=1
fi
mkdir -p "$WORK"
cleanup() { [ -z "$own_work" ] || rm -rf "$WORK"; }
trap cleanup EXIT
started=$SECONDS
say() { printf '[build-qt-windows %4d s] %s\n' $((SECONDS - started)) "$*"; }

# 1. Debian's source package, through an apt configuration of our own that mirrors the
#    machine's archives as deb-src entries, so that nothing of the system's is changed.
say "fetching Debian's qt6-base $host_version source package"
aptdir=$WORK/apt
mkdir -p "$aptdir/lists/partial" "$aptdir/sources.list.d"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" >"$aptdir/sources.list.d/$(basename "$file")"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$aptdir/sources.list"
else
    : >"$aptdir/sources.list"
fi
apt_options=(-o "Dir::Etc::SourceList=$aptdir/sources.list"
    -o "Dir::Etc::SourceParts=$aptdir/sources.list.d" -o "Dir::State::Lists=$aptdir/lists")
apt-get "${apt_options[@]}" -q update >"$WORK/apt-update.log" 2>&1 ||
    { cat "$WORK/apt-update.log" >&2; exit 1; }
src=$WORK/qt6-base
(cd "$WORK" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$host_version") \
    >"$WORK/apt-source.log" 2>&1 || { cat "$WORK/apt-source.log" >&2; exit 1; }
dsc=$(ls "$WORK"/qt6-base_*.dsc)
say "unpacking $(basename "$dsc") with Debian's patches"
dpkg-source -x "$dsc" "$src" >"$WORK/dpkg-source.log" 2>&1 ||
    { cat "$WORK/dpkg-source.log" >&2; exit 1; }

# 2. Configure. Only what the game uses is built. The source package leaves out the
#    bundled SQLite and wintab: Qt Sql is off, and so are tablet events (wintab's only
#    user). Direct2D stays on: the DirectWrite font database is built only with it.
build=$WORK/build
say "configuring (the log: $WORK/configure.log)"
cmake -S "$src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
    >"$WORK/configure.log" 2>&1 || { tail -40 "$WORK/configure.log" >&2; exit 1; }

# 3. Build, with a line each time another 5 % of the steps are done.
say "compiling with $jobs jobs (the log: $WORK/build.log)"
NINJA_STATUS='[%f/%t] ' ninja -C "$build" -j "$jobs" 2>&1 | tee "$WORK/build.log" |
    awk -v start="$started" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), n, "/")
            step = int(100 * n[1] / n[2] / 5) * 5
            if (step > shown) {
                shown = step
                printf "[build-qt-windows] compiled %d %% (%d of %d steps)\n", step, n[1], n[2]
                fflush()
            }
        }'
[ "${PIPESTATUS[0]}" -eq 0 ] || { echo "the build failed; the end of its log:" >&2;
    grep -v '^\[' "$WORK/build.log" | tail -40 >&2; exit 1; }

# 4. Install beside the final place, then move it there whole.
say "installing into $prefix"
stage=$WORK/stage
DESTDIR=$stage ninja -C "$build" install >"$WORK/install.log" 2>&1 ||
    { tail -40 "$WORK/install.log" >&2; exit 1; }
printf '%s\n' "Source: Debian's qt6-base $host_version source package (https://snapshot.debian.org/package/qt6-base/${host_version//+/%2B}/), Debian's patches applied, cross-built with scripts/build-qt-windows.sh." \
    >"$stage$prefix/qt-source.txt"
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
mv "$stage$prefix" "$prefix"
say "done: $(du -sh "$prefix" | cut -f1) in $prefix"
