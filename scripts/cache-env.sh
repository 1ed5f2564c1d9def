# The caches the test command keeps between runs, outside the checkout, so that a later run
# on the same machine (another clone included) starts warm. Sourced by the test, sanitizer,
# fuzzing and Windows commands:
#   source scripts/cache-env.sh ROOT
# sets
#   BJ_CACHE_DIR        the folder of all the caches (default: ~/.cache/blackjack, or
#                       $XDG_CACHE_HOME/blackjack)
#   bj_launcher_args    the cmake arguments that put the compiler cache in front of the
#                       compiler (empty when ccache is missing or its folder unusable)
# and exports ccache's settings. Compiled objects are found again from another clone of the
# same sources: paths under ROOT are hashed relative to it. A cache that is missing only
# makes the run slower; ccache checks every entry it reads and compiles anew when one is
# damaged. BJ_NO_CACHE=1 turns the compiler cache off.
bj_cache_root=$1
BJ_CACHE_DIR=${BJ_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/blackjack}
export BJ_CACHE_DIR
bj_launcher_args=()
bj_usable_dir() { # a folder that exists (or can be made) and takes a new file
    mkdir -p "$1" 2>/dev/null && [ -d "$1" ] && [ -w "$1" ] &&
        { : >"$1/.probe"; } 2>/dev/null && rm -f "$1/.probe"
}
if [ "${BJ_NO_CACHE:-}" != 1 ] && command -v ccache >/dev/null &&
    bj_usable_dir "$BJ_CACHE_DIR/ccache"; then
    export CCACHE_DIR=$BJ_CACHE_DIR/ccache
    export CCACHE_BASEDIR=$bj_cache_root
    export CCACHE_NOHASHDIR=true
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    # Each clone writes its own absolute paths into the debug information; the objects are
    # shared all the same (see CCACHE_NOHASHDIR in ccache's manual).
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-include_file_ctime,include_file_mtime}
    bj_launcher_args=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
    export CCACHE_DISABLE=1
fi
