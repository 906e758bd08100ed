#!/usr/bin/env bash
# Builds the C libraries of the browser build with Emscripten into a prefix, from Debian's own
# source packages (the compiler's ports are not fetched). The header-only libraries are copied
# from the host's packages. The prefix is a cache: the Makefile calls this only when the prefix's
# stamp is older than this script, so a second build spends no time here.
#   web/build-deps.sh PREFIX [JOBS]
set -euo pipefail
prefix=$(realpath -m "$1")
jobs=${2:-4}
work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix/include"
cd "$work/src"
# Source packages need a deb-src entry of the running suite (scripts/install-deps --web writes it).
if ! apt-get source --download-only -qq libsdl2 libsdl2-image libsdl2-ttf freetype box2d sqlite3; then
  echo "web/build-deps.sh: the source packages could not be fetched (scripts/install-deps --web adds the deb-src entry)" >&2
  exit 1
fi
for f in libsdl2_*.orig.tar.* libsdl2-image_*.orig.tar.* libsdl2-ttf_*.orig.tar.* \
         freetype_*+dfsg.orig.tar.* box2d_*.orig.tar.* sqlite3_*[0-9].orig.tar.*; do
  tar xf "$f"
done

# The compiler's built-in SDL 1 headers are on the include path unless told otherwise; they would
# shadow SDL2's.
web_flags=-sUSE_SDL=0

ecmake() {  # ecmake SOURCE [cmake options...]: configure, build and install one library
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$work/build-$(basename "$src")" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$web_flags" -DCMAKE_CXX_FLAGS="$web_flags" "$@" >"$work/$(basename "$src").log"
  cmake --build "$work/build-$(basename "$src")" -j "$jobs" >>"$work/$(basename "$src").log"
  cmake --install "$work/build-$(basename "$src")" >>"$work/$(basename "$src").log"
}

ecmake SDL2-* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
ecmake freetype-* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
ecmake SDL2_ttf-* -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# PNG and JPEG through stb_image, SVG through the bundled nanosvg: no other image library.
ecmake SDL2_image-* -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON
ecmake box2d-* -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's one-file amalgamation is made by its own build tools on the host (they need tclsh),
# then compiled for the browser: no threads there, and one connection holding the file
# exclusively, so the WAL index lives in memory instead of a memory-mapped shared file.
sq=$(echo sqlite3-*/)
(cd "$sq" && ./configure --disable-tcl >"$work/sqlite-host.log" && make sqlite3.c >>"$work/sqlite-host.log")
emcc -O2 $web_flags -c "$sq/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_LOCKING_MODE=1
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sq/sqlite3.h" "$prefix/include/"

cp -r /usr/include/nlohmann /usr/include/spdlog /usr/include/fmt "$prefix/include/"
rm -rf "$work"
touch "$prefix/stamp"
