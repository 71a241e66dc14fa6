#!/usr/bin/env bash
# Builds Poltrax for the browser with Debian's Emscripten: the site goes into build-web/site/
# (static files only, to be served as they are). FreeType, libpng and zlib are built from
# Debian's own sources, fetched with apt-get source through a list of our own (the machine's
# Debian mirror, as a deb-src line), and kept under build-web/deps/ for later builds.
#
#   scripts/build-web.sh            the site: a threaded and a one-thread build
#   scripts/build-web.sh --tests    also the field tests and the value table, run under node
#
# Exits 77 with one line on standard error when Emscripten (or what it needs) is not
# installed; scripts/setup.sh installs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
with_tests=0
[ "${1:-}" = "--tests" ] && with_tests=1

skip() {
    echo "build-web: skipped: $1 (scripts/setup.sh installs it)" >&2
    exit 77
}
command -v emcc >/dev/null || skip "emcc (Debian's emscripten) is not installed"
command -v node >/dev/null || skip "node is not installed"
command -v dpkg-source >/dev/null || skip "dpkg-source (dpkg-dev) is not installed"

# Debian's Emscripten finds its own JavaScript modules through Debian's node folder, and
# must not see the host's pkg-config files (x86 FreeType and libpng).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc 2>/dev/null || echo 2)
# Files the build makes are read back by the same build (the data files, the tests' outputs).
umask 022

# --- Sources of the dependencies ------------------------------------------------------------
deps="$out/deps"
fetch_sources() {
    local apt="$deps/apt"
    [ -f "$deps/src/.fetched" ] && return 0
    rm -rf "$apt" "$deps/src"
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
    . /etc/os-release
    local codename="${VERSION_CODENAME:-}"
    [ -n "$codename" ] || skip "a Debian release name in /etc/os-release"
    # The machine's own Debian sources for its release's main suite, as deb-src lines.
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            awk -v code="$codename" '
                function flush() {
                    if (uris != "" && types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " code " "))
                        print uris "\t" signed
                    uris = ""; suites = ""; signed = ""; types = ""
                }
                /^[[:space:]]*$/ { flush(); next }
                /^Types:/ { $1 = ""; types = $0 }
                /^URIs:/ { uris = $2 }
                /^Suites:/ { $1 = ""; suites = $0 }
                /^Signed-By:/ { signed = $2 }
                END { flush() }' "$f"
        done
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            awk -v code="$codename" '$1 == "deb" && $0 !~ /\[/ && $3 == code { print $2 "\t" }' "$f"
        done
    } | sort -u | while IFS=$'\t' read -r uri signed; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "$uri" "$codename"
        [ -n "$signed" ] && printf 'Signed-By: %s\n' "$signed"
        printf '\n'
    done > "$apt/parts/poltrax-sources.sources"
    [ -s "$apt/parts/poltrax-sources.sources" ] || skip "a Debian source in /etc/apt"
    local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts"
                -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
                -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
    echo "build-web: fetching Debian's sources of freetype, libpng1.6 and zlib" >&2
    apt-get "${opts[@]}" -qq update
    (cd "$deps/src" && apt-get "${opts[@]}" -qq source freetype libpng1.6 zlib >/dev/null)
    touch "$deps/src/.fetched"
}

# --- The dependencies, once per kind of build -------------------------------------------------
# $1: st (one thread) or mt (threads). Installs into $deps/$1.
build_deps() {
    local kind=$1 prefix="$deps/$1" flags="-O2 -ffp-contract=off"
    [ "$kind" = mt ] && flags="$flags -pthread"
    local stamp="$prefix/.built"
    local want="$(emcc --version | head -1) $flags"
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return 0
    fetch_sources
    rm -rf "$prefix" "$deps/work-$kind"
    mkdir -p "$prefix/lib" "$prefix/include" "$deps/work-$kind"
    echo "build-web: building FreeType, libpng and zlib for WebAssembly ($kind)" >&2
    local zsrc
    zsrc=$(echo "$deps"/src/zlib-*/)
    # zlib's own CMake list wants files Debian leaves out of its tarball: its sources are few.
    (
        cd "$deps/work-$kind"
        mkdir -p zlib && cd zlib
        for c in "$zsrc"*.c; do
            echo "emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c $c -o $(basename "${c%.c}").o"
        done | xargs -P "$jobs" -I{} sh -c '{}'
        emar rcs "$prefix/lib/libz.a" ./*.o
    )
    cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
    local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
                  -DCMAKE_C_FLAGS="$flags" -DZLIB_LIBRARY="$prefix/lib/libz.a"
                  -DZLIB_INCLUDE_DIR="$prefix/include" -DCMAKE_PREFIX_PATH="$prefix")
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$(echo "$deps"/src/freetype-*/)" \
        -B "$deps/work-$kind/freetype" "${common[@]}" -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
        >/dev/null
    cmake --build "$deps/work-$kind/freetype" -j "$jobs" >/dev/null
    cmake --install "$deps/work-$kind/freetype" >/dev/null
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$(echo "$deps"/src/libpng1.6-*/)" \
        -B "$deps/work-$kind/libpng" "${common[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF >/dev/null
    cmake --build "$deps/work-$kind/libpng" -j "$jobs" >/dev/null
    cmake --install "$deps/work-$kind/libpng" >/dev/null
    # zlib's pkg-config file, which libpng's names.
    mkdir -p "$prefix/lib/pkgconfig"
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
        "$prefix" > "$prefix/lib/pkgconfig/zlib.pc"
    echo "$want" > "$stamp"
}

# --- The program ------------------------------------------------------------------------------
build_program() {
    local kind=$1 prefix="$deps/$1"
    # The threaded build catches exceptions as WebAssembly does. The one-thread build waits
    # through Asyncify, which cannot unwind those: there the only ones the program catches (a
    # failed allocation) end it instead.
    local threads=OFF flags="-msimd128"
    [ "$kind" = mt ] && threads=ON && flags="$flags -fwasm-exceptions -pthread"
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S "$root" -B "$out/$kind" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags -L$prefix/lib" -DPOLTRAX_QT=OFF -DPOLTRAX_BENCH=OFF \
        -DPOLTRAX_TESTS=OFF -DPOLTRAX_WEB_THREADS=$threads -DPOLTRAX_WEB_TESTS=$with_tests \
        -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$out/$kind" -j "$jobs"
}

for kind in mt st; do
    build_deps "$kind"
    build_program "$kind"
done

# --- The site ---------------------------------------------------------------------------------
site="$out/site"
rm -rf "$site"
mkdir -p "$site/mt" "$site/st"
page="$root/src/platform/host/web/page"
cp "$page"/* "$site/"
for kind in mt st; do
    for f in "$out/$kind"/poltrax.{js,wasm,data,worker.js}; do
        [ -f "$f" ] && cp "$f" "$site/$kind/"
    done
done
echo "build-web: the site is in $site" >&2
