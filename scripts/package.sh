#!/usr/bin/env bash
# Builds the Debian package with CPack:   scripts/package.sh [--check]
# The game is built in the project's build folder (build/, as scripts/build.sh makes it, so a tree that
# was already built is only packed); the package lands in build/package/larkmeadow_<version>_<arch>.deb. With --check it is then checked:
# its contents, lintian, desktop-file-validate, appstreamcli validate, and the installed program drawing
# its first frame offscreen from an empty home folder in a fresh Debian root (debootstrap, kept as a
# tarball in ${LARK_CACHE:-~/.cache/larkmeadow}; the root itself is made anew each time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
dir=$build/package
check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac
say() { echo "package.sh: $*"; }

tools=(dpkg-dev file librsvg2-bin)
$check && tools+=(lintian desktop-file-utils appstream debootstrap man-db)
"$root/scripts/install-deps.sh" "${tools[@]}"

say "building the game and its package files in $build"
cmake -S "$root" -B "$build" -G Ninja -DLARK_PACKAGE=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target larkmeadow package_files
rm -rf "$dir" && mkdir -p "$dir"
(cd "$build" && cpack -G DEB -B "$dir" >/dev/null)
deb=$(ls "$dir"/larkmeadow_*.deb)
say "built $deb ($(du -k "$deb" | cut -f1) KiB)"
# The screenshots the AppStream file names, drawn by the game itself, for publishing beside the package.
mkdir -p "$dir/screenshots"
for lang in en vi; do
  rm -rf "$dir/screenshots/data" && mkdir -p "$dir/screenshots/data"
  "$build/larkmeadow" --data-dir "$dir/screenshots/data" --screenshot "$dir/screenshots/farm-$lang.png" --frames 400 \
    --scene GamePlay --clock 2026-12-23T10:00:00 --seed 1 --lang "$lang" 2>/dev/null
done
rm -rf "$dir/screenshots/data"
$check || exit 0

failed=0
fail() { echo "package.sh: FAILED: $*" >&2; failed=1; }

say "contents"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for want in ./usr/games/larkmeadow ./usr/share/larkmeadow/content/pictures.json \
  ./usr/share/larkmeadow/content/labels.json ./usr/share/applications/org.larkmeadow.Larkmeadow.desktop \
  ./usr/share/metainfo/org.larkmeadow.Larkmeadow.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/larkmeadow.svg \
  ./usr/share/icons/hicolor/48x48/apps/larkmeadow.png ./usr/share/icons/hicolor/256x256/apps/larkmeadow.png \
  ./usr/share/man/man6/larkmeadow.6.gz ./usr/share/doc/larkmeadow/copyright; do
  grep -qxF "$want" <<<"$contents" || fail "the package lacks $want"
done
depends=$(dpkg-deb -f "$deb" Depends)
for want in libsdl2 libsdl2-ttf libsdl2-image libbox2d libsqlite3 fonts-dejavu-core fonts-noto-color-emoji; do
  grep -q "$want" <<<"$depends" || fail "Depends lacks $want: $depends"
done

say "lintian"
# Errors fail the check; warnings are printed for reading.
lintian --tag-display-limit 0 "$deb" 2>/dev/null | tee "$dir/lintian.txt" || true
if grep -q '^E:' "$dir/lintian.txt"; then fail "lintian reports errors"; fi

say "desktop entry and AppStream metadata"
unpacked=$dir/unpacked
rm -rf "$unpacked" && dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/org.larkmeadow.Larkmeadow.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.larkmeadow.Larkmeadow.metainfo.xml" || fail "appstreamcli validate"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$unpacked/usr/share/man/man6/larkmeadow.6.gz" 2>&1 >/dev/null | \
  grep . && fail "the man page has warnings"

say "the package in a fresh Debian root"
cache=${LARK_CACHE:-$HOME/.cache/larkmeadow}
suite=bookworm
base=$cache/debootstrap-$suite-minbase.tar.gz
mkdir -p "$cache/apt-archives/partial"
if [ ! -f "$base" ]; then
  say "making the base root once ($base)"
  part=$cache/.debootstrap-part.tar.gz
  debootstrap --variant=minbase --make-tarball="$part" "$suite" "$(mktemp -d)" http://deb.debian.org/debian \
    >"$dir/debootstrap.log" 2>&1 || { echo "package.sh: debootstrap failed (see $dir/debootstrap.log)" >&2; exit 1; }
  mv "$part" "$base"
fi
chroot_dir=$(mktemp -d /tmp/larkmeadow-root.XXXXXX)
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true; done
  rm -rf --one-file-system "$chroot_dir"
}
trap cleanup EXIT
debootstrap --variant=minbase --unpack-tarball="$base" "$suite" "$chroot_dir" http://deb.debian.org/debian \
  >"$dir/debootstrap.log" 2>&1 || { echo "package.sh: debootstrap failed (see $dir/debootstrap.log)" >&2; exit 1; }
for m in proc dev; do
  mount --bind "/$m" "$chroot_dir/$m" && mounted+=("$chroot_dir/$m")
done
# Downloaded packages are kept between runs.
mount --bind "$cache/apt-archives" "$chroot_dir/var/cache/apt/archives" && mounted+=("$chroot_dir/var/cache/apt/archives")
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
cp "$deb" "$chroot_dir/tmp/larkmeadow.deb"
in_root() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# dpkg -i stops on the missing dependencies; apt-get -f install brings them and finishes the install.
in_root dpkg -i /tmp/larkmeadow.deb >/dev/null 2>&1 || true
in_root apt-get update -q >"$dir/chroot-apt.log" 2>&1 || fail "apt-get update in the fresh root (see $dir/chroot-apt.log)"
in_root apt-get -f install -y -q --no-install-recommends >>"$dir/chroot-apt.log" 2>&1 || fail "apt-get -f install (see $dir/chroot-apt.log)"
in_root dpkg-query -W -f='${Status}\n' larkmeadow | grep -q "install ok installed" || fail "larkmeadow is not installed in the fresh root"

# An empty home folder: the save goes where the per-user folder call puts it.
mkdir -p "$chroot_dir/home/player"
chroot "$chroot_dir" /usr/bin/env -i HOME=/home/player PATH=/usr/games:/usr/bin:/bin \
  larkmeadow --screenshot /tmp/first.png --frames 1 --clock 2026-12-23T10:00:00 --seed 1 >"$dir/first-frame.log" 2>&1 ||
  fail "the installed program did not draw its first frame ($(cat "$dir/first-frame.log"))"
[ -f "$chroot_dir/home/player/.local/share/Larkmeadow/Larkmeadow/prefs.sqlite" ] ||
  fail "no save in the per-user folder of the empty home"
grep -q "cannot" "$dir/first-frame.log" && fail "the installed program reported: $(cat "$dir/first-frame.log")"
# The same frame as the build tree's program draws from the source tree's data.
rm -rf "$dir/first-frame-data" && mkdir -p "$dir/first-frame-data"
"$build/larkmeadow" --data-dir "$dir/first-frame-data" --screenshot "$dir/first-frame-build.png" --frames 1 \
  --clock 2026-12-23T10:00:00 --seed 1 2>/dev/null
cmp -s "$chroot_dir/tmp/first.png" "$dir/first-frame-build.png" || fail "the installed program's first frame differs from the build's"
cp "$chroot_dir/tmp/first.png" "$dir/first-frame-installed.png" 2>/dev/null || true

if [ "$failed" -ne 0 ]; then
  echo "package.sh: the package check failed" >&2
  exit 1
fi
say "the package check passed ($(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"
