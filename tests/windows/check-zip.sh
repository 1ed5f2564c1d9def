#!/usr/bin/env bash
# Checks the Windows package without running it: that the folder in the zip holds all the
# program needs to start on its own, and that the program file is what it should be.
#   - the program, its 54 pictures at three densities, 3 sounds, window icons and Qt's
#     Japanese texts, our licence, the notes and texts of the bundled libraries' licences;
#   - Qt's libraries and platform plugin, the compiler's run-time libraries, and no library
#     that a program file in the zip loads missing from it, unless Windows has it;
#   - blackjack.exe is a window program (no console), carries the icon the build drew (the
#     16-colour 32 and 16 pixel images, then 48 and 256 in true colour), its version, 1.0.2,
#     named "BLACK JACK", and its copyright line.
#
#   bash tests/windows/check-zip.sh ZIP ICON
# ICON: the build's icons/blackjack.ico, which the program file must carry unchanged.
set -euo pipefail
zip=${1:?usage: check-zip.sh ZIP ICON}
icon=${2:?usage: check-zip.sh ZIP ICON}
triplet=x86_64-w64-mingw32

work=$(mktemp -d "${TMPDIR:-/tmp}/bj-zip-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
ok() {
    passed=$((passed + 1))
    echo "ok: $*"
}
fail() {
    echo "FAIL: $*" >&2
    echo "$passed passed, 1 failed"
    exit 1
}

unzip -q "$zip" -d "$work"
top=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[ "$(echo "$top" | wc -l)" -eq 1 ] || fail "the zip holds more than one folder at its top"
cd "$top"

expected=(blackjack.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    hit.wav win.wav lose.wav icons/blackjack-{16,32,48,64}.png translations/qtbase_ja.qm
    LICENSE.txt README-licenses.txt licenses/GPL-2.txt licenses/GPL-3.txt
    licenses/LGPL-3.txt licenses/qt6-base-copyright.txt licenses/gcc-mingw-w64-copyright.txt
    licenses/mingw-w64-copyright.txt)
for density in "" @2x @3x; do
    for name in no closed {A,B,C,D}{01,02,03,04,05,06,07,08,09,10,11,12,13}; do
        expected+=("$name$density.bmp")
    done
done
missing=()
for file in "${expected[@]}"; do
    [ -s "$file" ] || missing+=("$file")
done
[ ${#missing[@]} -eq 0 ] || fail "missing from the zip: ${missing[*]}"
ok "$(basename "$top"): all ${#expected[@]} files the program and its licences need"

grep -q "GNU GENERAL PUBLIC LICENSE" LICENSE.txt && grep -q "Version 3" LICENSE.txt ||
    fail "LICENSE.txt is not the GPL, version 3"
grep -q "^Qt 6\." README-licenses.txt && grep -q "Source: " README-licenses.txt ||
    fail "README-licenses.txt does not say which Qt is bundled and where its source is"
ok "our licence, and the bundled libraries' licences with where Qt's source comes from"

# What Windows itself provides, of what these program files load.
windows_dlls=(advapi32 authz comdlg32 d3d9 d3d11 dwmapi dwrite dxgi gdi32 imm32 kernel32 mpr
    msvcrt netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv uxtheme version
    winmm ws2_32 wtsapi32)
system_dlls=" ${windows_dlls[*]} "
unresolved=()
while IFS= read -r program; do
    while IFS= read -r dll; do
        lower=${dll,,}
        [ -f "$dll" ] && continue
        [[ $lower == api-ms-win-* ]] && continue
        [[ $system_dlls == *" ${lower%.dll} "* ]] && continue
        unresolved+=("$program: $dll")
    done < <("$triplet-objdump" -p "$program" | awk '/DLL Name:/ {print $3}')
done < <(find . -name '*.exe' -o -name '*.dll' | sort)
[ ${#unresolved[@]} -eq 0 ] || fail "loaded but neither in the zip nor one of Windows's own: ${unresolved[*]}"
ok "every library the program files load is in the zip or one of Windows's own"

subsystem=$("$triplet-objdump" -p blackjack.exe | awk '/^Subsystem/ {$1 = ""; print}')
[[ $subsystem == *"(Windows GUI)"* ]] || fail "blackjack.exe is not a window program:$subsystem"
ok "blackjack.exe is a window program (the Windows GUI subsystem), no console"

# wrestool writes the icon group back as an icon file, padded with zero bytes.
wrestool -x --type=14 blackjack.exe >"$work/program.ico" 2>/dev/null ||
    fail "blackjack.exe has no icon resource"
size=$(stat -c %s "$icon")
cmp -s -n "$size" "$work/program.ico" "$icon" &&
    [ -z "$(tail -c +$((size + 1)) "$work/program.ico" | tr -d '\0')" ] ||
    fail "the icon in blackjack.exe is not the one the build drew ($icon)"
images=$(icotool -l "$work/program.ico" | sed -n 's/.*--width=\([0-9]*\).*--bit-depth=\([0-9]*\).*/\1:\2/p' |
    paste -sd ' ')
[ "$images" = "32:4 16:4 48:32 256:32" ] ||
    fail "the program's icon holds $images (size:bits), not 32:4 16:4 48:32 256:32"
ok "blackjack.exe carries the build's icon: 16 colours at 32 and 16 pixels, then 48 and 256 in true colour"

version=$(wrestool -x --raw --type=16 blackjack.exe | iconv -f UTF-16LE -t UTF-8 -c |
    tr -c '[:print:]' '\n' | grep -v '^$' | paste -sd '|')
for field in "ProductName|BLACK JACK" "FileDescription|BLACK JACK" "FileVersion|1.0.2" \
    "ProductVersion|1.0.2" "OriginalFilename|blackjack.exe" \
    "LegalCopyright|Copyright (C) 2026 The BLACK JACK developers"; do
    [[ "|$version|" == *"|$field|"* ]] || fail "version resource: no $field in $version"
done
ok "blackjack.exe's version resource: BLACK JACK 1.0.2"

echo "zip: $(stat -c %s "$zip") bytes, unpacked $(du -sb . | cut -f1) bytes"
echo "$passed passed, 0 failed"
