#!/usr/bin/env bash
# Fetches the pinned Debian source packages that the web and Windows builds compile themselves, into a
# cache outside the clone, and prints the unpacked folder of each one asked for:
#   scripts/third-party-sources.sh [name...]      (no names: all of them)
# The cache is ${LARK_CACHE:-$HOME/.cache/larkmeadow}/sources/<package>-<version>/; a folder already there
# is used as it is, so a second run fetches nothing.
set -euo pipefail

# Debian bookworm's versions; a build is keyed by these.
declare -A pins=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-ttf]=2.20.1+dfsg-2
  [libsdl2-image]=2.6.3+dfsg-1
  [freetype]=2.12.1+dfsg-5+deb12u4
  [harfbuzz]=6.0.0+dfsg-3
  [libpng1.6]=1.6.39-2+deb12u5
  [zlib]=1:1.2.13.dfsg-1
  [box2d]=2.4.1-3
  [sqlite3]=3.40.1-2+deb12u2
)
order=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image box2d sqlite3)

cache=${LARK_CACHE:-$HOME/.cache/larkmeadow}/sources
mkdir -p "$cache"

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# A deb-src entry of our own, beside the machine's binary entries, so apt-get source works.
ensure_deb_src() {
  local list=/etc/apt/sources.list.d/larkmeadow-src.sources
  if [ ! -f "$list" ]; then
    echo "adding Debian source entries ($list)" >&2
    "${sudo_cmd[@]}" tee "$list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    "${sudo_cmd[@]}" apt-get update -q >&2
  fi
  command -v dpkg-source >/dev/null || "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends dpkg-dev >&2
}

fetch() {
  local name=$1 version=${pins[$1]:?unknown source package $1}
  local plain=${version#*:}
  local dir=$cache/$name-$plain
  if [ ! -f "$dir/.complete" ]; then
    ensure_deb_src
    local work
    work=$(mktemp -d "$cache/.fetch-$name-XXXXXX")
    if ! (cd "$work" && apt-get source -q --only-source "$name=$version" >&2); then
      # A security update can replace the pinned version on the mirror: say so plainly and stop, so the
      # pin is moved on purpose rather than silently.
      echo "error: Debian source $name=$version is not available; apt offers: $(apt-cache showsrc "$name" | grep -m1 '^Version:')" >&2
      rm -rf "$work"
      exit 1
    fi
    local unpacked
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
    rm -rf "$dir"
    mv "$unpacked" "$dir"
    rm -rf "$work"
    touch "$dir/.complete"
  fi
  echo "$dir"
}

if [ $# -eq 0 ]; then set -- "${order[@]}"; fi
for n in "$@"; do fetch "$n"; done
