#!/usr/bin/env bash
# Installs what building, playing and testing the game need on Debian 12, from Debian's
# own packages. Runs as root, or through sudo otherwise. Quiet when all is there already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libpulse-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-ipafont-gothic
    qt6-qpa-plugins
    qt6-translations-l10n
    qt6-l10n-tools
)
# Only the test command needs these (--test): a display server, an audio server,
# sanitizers, fuzzing, the style and lint checks (on the tracked files), the validators
# of the desktop files, a window manager with the tools that read where it put the table,
# lintian with man for the checks of the Debian package, and a Wayland compositor with
# XWayland, Qt's Wayland platform and the tools that read its screenshot, and the session
# protocol's library for a session manager of the tests' own.
# The Windows build (--windows, scripts/windows.sh) needs the MinGW-w64 cross compiler
# with posix threads, the tools that build Qt for Windows from Debian's source package
# when no ready one is found, and for the smoke test of its zip Wine, a display and an
# audio server, key input, pictures and the tools that read the program file.
# The screen reader transcript (--orca, scripts/orca-transcript.sh) needs Orca, the
# accessibility bus, a D-Bus session bus of its own, a display with a window manager and
# key input (speech-dispatcher comes with Orca but is never started).
for option in "$@"; do
    case $option in
    --test)
        packages+=(
            xvfb xauth pulseaudio pulseaudio-utils clang libclang-rt-14-dev
            clang-format clang-tidy git qt6-base-private-dev
            desktop-file-utils appstream sox dpkg-dev file lintian man-db
            ccache python3
            openbox xdotool x11-utils
            weston qt6-wayland xwayland imagemagick libsm-dev
        )
        ;;
    --windows)
        packages+=(
            g++-mingw-w64-x86-64-posix dpkg-dev xz-utils
            wine wine64 xvfb xauth xdotool libx11-dev imagemagick
            pulseaudio pulseaudio-utils icoutils unzip ccache nsis
        )
        ;;
    --orca)
        packages+=(
            orca at-spi2-core dbus-daemon dbus-bin xvfb openbox xdotool procps
        )
        ;;
    *)
        echo "setup-debian.sh: unknown option $option (--test, --windows, --orca)" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
