#!/usr/bin/env bash
# Cross-compiles the game for 64-bit Windows with Debian's MinGW-w64:   scripts/windows.sh [--check]
# Makes build-windows/larkmeadow-<version>-win64.zip: larkmeadow.exe, its DLLs, the content and the fonts.
# The libraries are built from Debian's source packages once per key (their versions, the toolchain and
# the recipe) into ${LARK_CACHE:-~/.cache/larkmeadow}/win64-<key>/, so a second run rebuilds nothing.
# With --check the program is then run under Debian's Wine: the offscreen screenshot against the Linux
# build's, the save in %APPDATA%, a damaged save, export and import, the scripted tutorial playthrough,
# and a restore from Settings, Backups on the played farm; the folders and files given on the command
# line are named with Vietnamese letters.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/windows.sh [--check]" >&2; exit 2 ;;
esac
say() { echo "windows.sh: $*"; }
jobs=$(nproc 2>/dev/null || echo 2)

tools=(g++-mingw-w64-x86-64-posix mingw-w64-tools tcl zip unzip librsvg2-bin)
$check && tools+=(wine wine64)
"$root/scripts/install-deps.sh" "${tools[@]}"

cache=${LARK_CACHE:-$HOME/.cache/larkmeadow}
sources=$("$root/scripts/third-party-sources.sh" zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image box2d sqlite3)
key=$( {
  for s in $sources; do basename "$s"; done
  x86_64-w64-mingw32-g++-posix --version | head -n1
  dpkg-query -W -f='${Package} ${Version}\n' googletest nlohmann-json3-dev
  cat "$root/scripts/lib/windows-libs.sh" "$root/scripts/lib/mingw64.cmake"
} | sha256sum | cut -c1-16)
prefix=$cache/win64-$key
if [ ! -f "$prefix/.complete" ]; then
  say "building the Windows libraries into $prefix (once for these versions)"
  rm -rf "$prefix"
  "$root/scripts/lib/windows-libs.sh" "$prefix" || { rm -rf "$prefix"; exit 1; }
  rm -rf "$prefix/.build"
  touch "$prefix/.complete"
else
  say "the Windows libraries are in $prefix"
fi

# Only the Windows build sees the Windows libraries: the Linux build below must not.
windows=(env LARK_WIN_PREFIX="$prefix" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=)
dir=$root/build-windows
say "building larkmeadow.exe in $dir"
"${windows[@]}" cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/scripts/lib/mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLARK_BENCH=OFF >/dev/null
"${windows[@]}" cmake --build "$dir" -j "$jobs" --target larkmeadow >"$dir/build.log" 2>&1 ||
  { tail -30 "$dir/build.log" >&2; echo "windows.sh: the build failed; its log: $dir/build.log" >&2; exit 1; }

version=$(sed -n 's/^set(LARK_VERSION \(.*\))$/\1/p' "$root/packaging/Packaging.cmake")
stage=$dir/Larkmeadow
rm -rf "$stage" && mkdir -p "$stage/fonts" "$stage/licenses"
x86_64-w64-mingw32-strip -o "$stage/larkmeadow.exe" "$dir/larkmeadow.exe"
# Every DLL the program needs, and theirs in turn, that is not part of Windows itself.
dll_dirs=("$prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
pending=("$stage/larkmeadow.exe")
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -f "$stage/$dll" ] && continue
    for d in "${dll_dirs[@]}"; do
      if [ -f "$d/$dll" ]; then
        # Debian's MinGW runtime DLLs carry their debugging symbols: 24 MB of libstdc++ alone.
        x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/$dll" "$d/$dll"
        pending+=("$stage/$dll")
        break
      fi
    done
  done
done
cp -r "$root/content" "$stage/content"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf "$stage/fonts/"
for s in $sources; do
  name=$(basename "$s")
  cp "$s/debian/copyright" "$stage/licenses/${name%%-[0-9]*}.txt"
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licenses/fonts-dejavu.txt"
cp /usr/share/doc/fonts-noto-color-emoji/copyright "$stage/licenses/fonts-noto-color-emoji.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64.txt" 2>/dev/null || true
zipfile=$dir/larkmeadow-$version-win64.zip
rm -f "$zipfile"
(cd "$dir" && zip -qr9 "$zipfile" Larkmeadow)
say "built $zipfile ($(du -k "$zipfile" | cut -f1) KiB; $(ls "$stage"/*.dll | wc -l) DLLs: $(cd "$stage" && echo *.dll))"
$check || exit 0

# The zip as a player unpacks it, in a Wine of its own with an empty user folder. The player's user name
# and the folder the zip goes to are Vietnamese, as they may well be.
failed=0
fail() { echo "windows.sh: FAILED: $*" >&2; failed=1; }
work=$(mktemp -d /tmp/larkmeadow-wine.XXXXXX)
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" USER="Nguyễn"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unpacked="$work/Trò chơi"
mkdir -p "$unpacked" && (cd "$unpacked" && unzip -q "$zipfile")
exe=$unpacked/Larkmeadow/larkmeadow.exe
x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.rsrc' || fail "larkmeadow.exe carries no icon"
say "starting Wine ($(wine --version))"
wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot"; }
# One server for every run below: left to itself it quits 3 s after each program, and a program starting
# just then loses it ("recvmsg: Connection reset by peer"). The cleanup stops it.
wineserver -p 2>/dev/null || true
cd "$work"

# The paths a player types, named in Vietnamese: the farm's folder, a screenshot and an exported farm.
farm_win="C:\\users\\$USER\\Nông trại"
farm_unix="$WINEPREFIX/drive_c/users/$USER/Nông trại"
shot_win="C:\\users\\$USER\\ảnh nông trại.png"
shot_unix="$WINEPREFIX/drive_c/users/$USER/ảnh nông trại.png"
export_win="C:\\users\\$USER\\nông trại.sqlite"
export_unix="$WINEPREFIX/drive_c/users/$USER/nông trại.sqlite"
saves() { find "$work" -name prefs.sqlite -printf '%P ' 2>/dev/null; }

say "the offscreen screenshot against the Linux build's"
linux=$root/build/larkmeadow
[ -x "$linux" ] || BUILD_TARGET=larkmeadow "$root/scripts/build.sh" "$root/build" >/dev/null
shot() { "$@" --clock 2026-12-23T10:00:00 --seed 1 --lang en; }
for frames in 1 400; do
  mkdir -p "$work/l$frames"
  scene=(); [ "$frames" -gt 1 ] && scene=(--scene GamePlay)
  shot "$linux" --data-dir "$work/l$frames" --screenshot "$work/linux-$frames.png" --frames "$frames" "${scene[@]}" 2>/dev/null
  if [ "$frames" -eq 1 ]; then
    # No --data-dir: the save goes to the per-user folder, %APPDATA% on Windows.
    shot wine "$exe" --screenshot "$work/windows-$frames.png" --frames "$frames" >"$work/w$frames.log" 2>&1 ||
      fail "larkmeadow.exe --screenshot: $(cat "$work/w$frames.log")"
  else
    # The farm's folder and the picture's name in Vietnamese.
    shot wine "$exe" --data-dir "$farm_win" --screenshot "$shot_win" --frames "$frames" "${scene[@]}" \
      >"$work/w$frames.log" 2>&1 || fail "larkmeadow.exe --screenshot $shot_win: $(cat "$work/w$frames.log")"
    cp "$shot_unix" "$work/windows-$frames.png" 2>/dev/null || fail "no screenshot at $shot_win"
  fi
  [ ! -f "$work/windows-$frames.png" ] || python3 "$root/scripts/lib/pngdiff.py" "$work/linux-$frames.png" \
    "$work/windows-$frames.png" || fail "the Windows frame after $frames frame(s) differs from the Linux one"
  cp "$work/windows-$frames.png" "$dir/screenshot-windows-$frames.png" 2>/dev/null || true
done
appdata="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Larkmeadow/Larkmeadow/prefs.sqlite"
[ -f "$appdata" ] && say "the save went to ${appdata#"$WINEPREFIX/"}" ||
  fail "no save in %APPDATA%\\Larkmeadow\\Larkmeadow: $(find "$WINEPREFIX/drive_c/users" -name 'prefs.sqlite*')"

say "the farm, the screenshot and the exported farm named with Vietnamese letters"
[ -f "$farm_unix/prefs.sqlite" ] || fail "the save is not in $farm_win; saves made: $(saves)"
leftover=$(cd "$(dirname "$shot_unix")" && ls | grep -F '.part-' || true)
[ -z "$leftover" ] || fail "the screenshot left its part file behind: $leftover"
# The next start finds the farm again there, and exports it to a file named in Vietnamese.
wine "$exe" --data-dir "$farm_win" --export "$export_win" >"$work/export.log" 2>&1 ||
  fail "--export $export_win: $(cat "$work/export.log")"
[ -f "$export_unix" ] || fail "no exported farm at $export_win: $(cat "$work/export.log")"

say "the zip's own fonts and content are the ones read"
declare -A says=([fonts]="fonts: cannot read fonts/DejaVuSans" [content]="content: pictures.json: cannot open")
for part in fonts content; do
  cp -r "$unpacked/Larkmeadow" "$work/without-$part"
  rm -rf "$work/without-$part/$part"
  wine "$work/without-$part/larkmeadow.exe" --data-dir "$work/d-$part" --screenshot "$work/without-$part.png" \
    --frames 1 >"$work/without-$part.log" 2>&1 || true
  grep -qF "${says[$part]}" "$work/without-$part.log" ||
    fail "without its $part folder the program did not say so: $(cat "$work/without-$part.log")"
done

say "a damaged save, export and import"
mkdir -p "$work/damaged"
head -c 4096 /dev/urandom >"$work/damaged/prefs.sqlite"
wine "$exe" --data-dir "$work/damaged" --screenshot "$work/damaged.png" --frames 2 >"$work/damaged.log" 2>&1 ||
  fail "a damaged save stopped the game: $(cat "$work/damaged.log")"
ls "$work/damaged" | grep -q '^prefs.sqlite.damaged-' || fail "the damaged save was not moved aside: $(ls "$work/damaged")"
wine "$exe" --data-dir "$work/damaged" --import "$export_win" >"$work/import.log" 2>&1 ||
  fail "--import $export_win: $(cat "$work/import.log")"
ls "$work/damaged/backups" | grep -q -- '-before-import.sqlite$' || fail "no before-import copy: $(cat "$work/import.log")"
ls "$work/damaged" | grep -q '\.incoming' && fail "an import left its incoming copy behind"

say "the tutorial playthrough against larkmeadow.exe"
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$work/larkmeadow-wine"
chmod +x "$work/larkmeadow-wine"
# The played farm is kept in a folder named in Vietnamese, and found there again by the restore below.
played="$work/Nông trại đã chơi"
python3 "$root/scripts/playthrough.py" "$work/larkmeadow-wine" --keep "$played" >"$work/playthrough.log" 2>&1 ||
  { cat "$work/playthrough.log" >&2; fail "the playthrough under Wine"; }
tail -n1 "$work/playthrough.log"

say "restoring the played farm from an older copy in Settings, Backups"
# The store is closed and the file replaced while the same program runs on.
mkdir -p "$played/backups"
cp "$export_unix" "$played/backups/prefs-2026-03-01.sqlite" 2>/dev/null || fail "no older copy to restore"
python3 "$root/scripts/lib/restore-check.py" "$work/larkmeadow-wine" "$played" prefs-2026-03-01.sqlite \
  2>"$work/restore.log" || { cat "$work/restore.log" >&2; fail "the restore under Wine; saves made: $(saves)"; }

if [ "$failed" -ne 0 ]; then
  echo "windows.sh: the Windows check failed" >&2
  exit 1
fi
say "the Windows check passed ($(du -k "$zipfile" | cut -f1) KiB zip)"
