#!/bin/sh
# Sets a Japanese manual page as man does and fails on a space after "。" or "、" (a line
# break in the source turns into one, and Japanese text has none there) and on any warning
# of groff's, such as a line it cannot break.
#
# usage: check_manual_ja.sh PAGE
set -eu
command -v man >/dev/null || { echo "man is missing: install man-db" >&2; exit 1; }
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 | col -b)
if printf '%s\n' "$out" | grep -n -e '。 ' -e '、 ' -e 'warning'; then
    echo "FAIL: $1 is set with the lines above" >&2
    exit 1
fi
