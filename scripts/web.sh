#!/usr/bin/env bash
# The game in a browser, built to WebAssembly with Debian's Emscripten:
#   scripts/web.sh [out-dir]          builds into a folder any static web server can serve (default build-web/site)
#   scripts/web.sh --serve [port]     builds, then serves it on 127.0.0.1 and prints the address
#   scripts/web.sh --check            builds, then runs the browser tests in headless Chromium
# The libraries the game links (SDL2, SDL2_ttf with FreeType and HarfBuzz, SDL2_image with libpng and zlib,
# Box2D, SQLite) are compiled from Debian's source packages into a cache outside the clone keyed by their
# versions, the toolchain and this recipe: ${LARK_CACHE:-$HOME/.cache/larkmeadow}/wasm-<key>/. A second run
# rebuilds none of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=build
case "${1:-}" in
  --serve) mode=serve; shift ;;
  --check) mode=check; shift ;;
  --help|-h) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
out=$root/build-web/site
port=0
if [ "$mode" = build ] && [ $# -gt 0 ]; then out=$1; fi
if [ "$mode" = serve ] && [ $# -gt 0 ]; then port=$1; fi

"$root/scripts/install-deps.sh" emscripten tcl chromium >&2
# Node and npm run the browser tests; a machine without them gets Debian's.
command -v npm >/dev/null || "$root/scripts/install-deps.sh" nodejs npm >&2
cache=${LARK_CACHE:-$HOME/.cache/larkmeadow}
jobs=$(nproc 2>/dev/null || echo 2)

# Debian's node modules (acorn for the optimizer) where a node from elsewhere finds them too.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mapfile -t sources < <("$root/scripts/third-party-sources.sh" zlib libpng1.6 freetype harfbuzz libsdl2 \
  libsdl2-ttf libsdl2-image box2d sqlite3)
declare -A src
for d in "${sources[@]}"; do
  name=$(basename "$d")
  case "$name" in
    zlib-*) src[zlib]=$d ;; libpng1.6-*) src[png]=$d ;; freetype-*) src[freetype]=$d ;;
    harfbuzz-*) src[harfbuzz]=$d ;; libsdl2-ttf-*) src[ttf]=$d ;; libsdl2-image-*) src[image]=$d ;;
    libsdl2-*) src[sdl]=$d ;; box2d-*) src[box2d]=$d ;; sqlite3-*) src[sqlite]=$d ;;
  esac
done

# Flags every library and the game share; a change here is a new key.
common_flags="-O2 -fexceptions"
recipe_hash=$(sed -n '/^# --- libraries ---$/,/^# --- end of libraries ---$/p' "$0" | sha256sum | cut -c1-12)
key=$( (printf '%s\n' "${sources[@]##*/}"; emcc --version | head -1; echo "$common_flags $recipe_hash") |
  sha256sum | cut -c1-16)
prefix=$cache/wasm-$key

# --- libraries ---
cmake_lib() {  # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web: building $name for WebAssembly" >&2
  local b=$prefix/build/$name
  rm -rf "$b" "$b-src" && mkdir -p "$prefix/build"
  # A copy of its own: some of these write into their source tree, and the fetched one stays as fetched.
  cp -a "$dir" "$b-src"
  emcmake cmake -S "$b-src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" "$@" >"$b.log" 2>&1 ||
    { tail -n 30 "$b.log" >&2; echo "web: configuring $name failed (log: $b.log)" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" --target install >>"$b.log" 2>&1 ||
    { tail -n 30 "$b.log" >&2; echo "web: building $name failed (log: $b.log)" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

build_libraries() {
  mkdir -p "$prefix/lib" "$prefix/include" "$prefix/build"
  if [ ! -f "$prefix/.built-zlib" ]; then
    echo "web: building zlib for WebAssembly" >&2
    # Its CMake wants Windows resources and renames headers in its tree: the few files are compiled here.
    local z=${src[zlib]} b=$prefix/build/zlib objs=()
    rm -rf "$b" && mkdir -p "$b"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
      trees uncompr zutil; do
      emcc $common_flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$z" -c "$z/$f.c" -o "$b/$f.o"
      objs+=("$b/$f.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objs[@]}"
    cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
    touch "$prefix/.built-zlib"
  fi
  cmake_lib png "${src[png]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON
  cmake_lib freetype "${src[freetype]}" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include"
  cmake_lib harfbuzz "${src[harfbuzz]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  cmake_lib sdl "${src[sdl]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF
  cmake_lib ttf "${src[ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -Dharfbuzz_DIR="$prefix/lib/cmake/harfbuzz"
  cmake_lib image "${src[image]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
  cmake_lib box2d "${src[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  if [ ! -f "$prefix/.built-sqlite" ]; then
    echo "web: building sqlite for WebAssembly" >&2
    # The amalgamation is made by the source tree's own tools (tclsh), then compiled alone.
    local b=$prefix/build/sqlite
    rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "${src[sqlite]}/configure" >"$b.log" 2>&1 && make sqlite3.c >>"$b.log" 2>&1) ||
      { tail -n 30 "$b.log" >&2; echo "web: making the sqlite amalgamation failed (log: $b.log)" >&2; exit 1; }
    # One thread uses a connection at a time; the browser has no mmap'd shared memory for WAL's index, so
    # the journal stays a rollback one there.
    emcc $common_flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
    touch "$prefix/.built-sqlite"
  fi
  # Header-only, from Debian's package of it.
  if [ ! -d "$prefix/include/nlohmann" ]; then
    "$root/scripts/install-deps.sh" nlohmann-json3-dev >&2
    cp -r /usr/include/nlohmann "$prefix/include/"
  fi
}
# --- end of libraries ---

build_libraries

# The game itself, with the page's own main; the build folder stays beside the desktop's.
"$root/scripts/install-deps.sh" python3-fonttools >&2  # the fonts, and the tool that cuts the emoji one
wasm=$root/build-web/wasm
mkdir -p "$wasm/fonts"
# The colour emoji font is 11 MB; the page carries only the emoji the game's texts and code hold, at the
# path the game reads it from.
emoji=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
/usr/bin/python3 - "$root" >"$wasm/fonts/chars.txt" <<'PY'
import glob, sys
chars = set()
for pattern in ("content/**/*.json", "game/**/*.cpp", "game/**/*.h", "engine/**/*.cpp", "engine/**/*.h"):
    for f in glob.glob(sys.argv[1] + "/" + pattern, recursive=True):
        chars.update(open(f, encoding="utf-8").read())
print("".join(sorted(c for c in chars if c.isprintable() or ord(c) > 0x7F)))
PY
if ! cmp -s "$wasm/fonts/chars.txt" "$wasm/fonts/chars.done" 2>/dev/null; then
  /usr/bin/python3 -m fontTools.subset "$emoji" --text-file="$wasm/fonts/chars.txt" \
    --output-file="$wasm/fonts/NotoColorEmoji.ttf"
  cp "$wasm/fonts/chars.txt" "$wasm/fonts/chars.done"
fi
fonts=(/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  "$wasm/fonts/NotoColorEmoji.ttf@$emoji")
emcmake cmake -S "$root/web" -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLARK_WASM_PREFIX="$prefix" \
  "-DLARK_FONT_FILES=$(IFS=';'; echo "${fonts[*]}")" >/dev/null
cmake --build "$wasm" -j "$jobs"

# The servable folder: the page, its script, the manifest, the service worker and the build's three files.
rm -rf "$out.tmp" && mkdir -p "$out.tmp"
cp "$wasm/larkmeadow.js" "$wasm/larkmeadow.wasm" "$wasm/larkmeadow.data" "$out.tmp/"
cp "$root"/web/site/* "$out.tmp/"
python3 "$root/web/make-icons.py" "$out.tmp"
# The service worker's cache is named after this build, so a new build replaces what browsers kept.
build_id=$(cat "$out.tmp"/* | sha256sum | cut -c1-16)
sed -i "s/__LARK_BUILD__/$build_id/" "$out.tmp/sw.js"
rm -rf "$out" && mv "$out.tmp" "$out"
echo "web: the game is in $out" >&2

# puppeteer-core for the tests, pinned by its lock file, in the cache outside the clone.
node_modules() {
  local lock=$root/web/tests/package-lock.json
  local dir=$cache/npm-$(cat "$root/web/tests/package.json" "$lock" | sha256sum | cut -c1-16)
  if [ ! -f "$dir/.complete" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    cp "$root/web/tests/package.json" "$lock" "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts >&2)
    touch "$dir/.complete"
  fi
  echo "$dir/node_modules"
}

case "$mode" in
  serve)
    echo "web: serving $out (Ctrl-C stops)" >&2
    exec node "$root/web/serve.mjs" "$out" "$port"
    ;;
  check)
    desktop=$root/build/larkmeadow
    # The desktop program draws the frames the page's first one is compared with.
    [ -x "$desktop" ] || BUILD_TARGET=larkmeadow "$root/scripts/build.sh" "$root/build" >&2
    modules=$(node_modules)
    LARK_NODE_MODULES=$modules node "$root/web/tests/run.mjs" "$out" "$desktop" "$@"
    # The desktop's scripted tutorial, played against the page through the bridge; it reloads the page at
    # the end and finds the farm as it was.
    if [ $# -eq 0 ]; then
      echo "playthrough (in the browser)"
      LARK_NODE_MODULES=$modules LARK_WEB_SITE=$out python3 "$root/scripts/playthrough.py" "$root/web/tests/bridge.mjs"
    fi
    ;;
esac
