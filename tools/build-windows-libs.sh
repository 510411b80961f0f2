#!/usr/bin/env bash
# Builds the static libraries the Windows build links that Debian ships for Linux only: libjpeg and libpng (JUCE's
# image loaders use the system's copies), GoogleTest and Google Benchmark, and the maths functions of musl's C
# library, all from Debian's own sources with the MinGW-w64 toolchain, into build/windows-libs/prefix. A library
# already in the prefix is not built again.
# Usage: bash tools/build-windows-libs.sh (from the project folder; build.sh and test.sh call it).
set -euo pipefail
cd "$(dirname "$0")/.."

root="$PWD/build/windows-libs"
prefix="$root/prefix"
sources="$root/sources"
toolchain="$PWD/tools/WindowsToolchain.cmake"
jobs=$(nproc)
mkdir -p "$prefix" "$sources"

# apt-get source needs deb-src entries: the same archives and suites as the system's binary packages.
ensure_source_archives () {
    local list=/etc/apt/sources.list.d/veylith-sources.sources
    [ -f "$list" ] && return

    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$list"
    else
        list=/etc/apt/sources.list.d/veylith-sources.list
        [ -f "$list" ] && return
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$list"
    fi

    apt-get update -qq
}

# Unpacks Debian's source package into sources/ (once) and prints the folder it made.
fetch_source () {   # source package name
    local package=$1 folder
    folder=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -n 1)

    if [ -z "$folder" ]; then
        ensure_source_archives
        # The newest version the archives serve: a mirror may list a security update it does not hold.
        for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -r -V); do
            (cd "$sources" && apt-get source -qq "$package=$version" >/dev/null 2>&1) && break
        done
        folder=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -n 1)
    fi

    echo "$folder"
}

# The unpacked source of a Debian source package, or a stop with the reason.
source_of () {   # source package name
    local folder
    folder=$(fetch_source "$1")
    [ -n "$folder" ] || { echo "apt-get source $1 failed: no version of it could be fetched" >&2; exit 1; }
    echo "$folder"
}

cmake_install () {   # source folder, build folder name, then extra CMake arguments
    local source=$1 build="$root/build/$2"; shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" "$@" >"$root/$2.log" 2>&1 \
        && cmake --build "$build" --parallel "$jobs" >>"$root/$2.log" 2>&1 \
        && cmake --install "$build" >>"$root/$2.log" 2>&1 \
        || { tail -n 40 "$root/$2.log" >&2; exit 1; }
}

if [ ! -f "$prefix/include/jpegint.h" ]; then   # the last step of this library
    echo "Building libjpeg for Windows"
    source=$(source_of libjpeg-turbo)
    # The image loader only decodes the odd embedded picture, so the plain C code does without an assembler.
    cmake_install "$source" libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DWITH_JPEG8=OFF
    # JUCE reads the library's internals too, and includes jpeglib.h inside a namespace after windows.h: rpcndr.h
    # has then defined `boolean` outside that namespace, and jconfig.h would leave it undefined inside.
    sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
    cp "$source/jpegint.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libpng.a" ]; then
    echo "Building libpng for Windows"
    source=$(source_of libpng1.6)
    cmake_install "$source" libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "Building GoogleTest for Windows"
    cmake_install /usr/src/googletest googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
fi

if [ ! -f "$prefix/lib/libbenchmark.a" ]; then
    echo "Building Google Benchmark for Windows"
    source=$(source_of benchmark)
    cmake_install "$source" benchmark -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF \
        -DBUILD_SHARED_LIBS=OFF -DGIT_VERSION="${source##*-}"   # Debian's source reads no version from git
fi

# MinGW-w64's own sin, exp, pow and the rest run on the x87 unit, about ten times slower than glibc's: with them
# the Windows render is up to a third slower than the Linux one. musl's are plain C, and its exp, exp2, log, log2 and
# pow (and their float forms) are the same code as glibc's, so they give glibc's bits too. The module links them
# in place of MinGW-w64's.
if [ ! -f "$prefix/lib/libmuslmath.a" ]; then
    echo "Building musl's maths functions for Windows"
    source=$(source_of musl)
    objects="$root/build/muslmath"
    rm -rf "$objects"
    mkdir -p "$objects/include"
    # The few definitions of musl's own build that its maths sources use.
    printf '%s\n' '#define __LITTLE_ENDIAN 1234' '#define __BIG_ENDIAN 4321' '#define __BYTE_ORDER __LITTLE_ENDIAN' \
        >"$objects/include/endian.h"
    printf '%s\n' '#define hidden' \
        '#define weak_alias(old, new) extern __typeof (old) new __attribute__ ((__weak__, __alias__ (#old)))' \
        >"$objects/include/features.h"
    cp "$source/arch/generic/fp_arch.h" "$objects/include/"

    for name in sin cos sincos tan __sin __cos __tan __rem_pio2 __rem_pio2_large \
                sinf cosf sincosf tanf __sindf __cosdf __tandf __rem_pio2f \
                exp exp_data exp2 log log_data log2 log2_data pow pow_data \
                expf exp2f exp2f_data logf logf_data log2f log2f_data powf powf_data \
                __math_oflow __math_uflow __math_xflow __math_invalid __math_divzero \
                __math_oflowf __math_uflowf __math_xflowf __math_invalidf __math_divzerof; do
        # musl's own flags for these sources, and no fused multiply-adds, as in glibc's plain x86-64 build.
        x86_64-w64-mingw32-gcc-posix -c -O2 -std=c99 -D_USE_MATH_DEFINES -fexcess-precision=standard -frounding-math \
            -ffp-contract=off -fno-builtin -I"$objects/include" -I"$source/src/internal" \
            -include "$objects/include/features.h" "$source/src/math/$name.c" -o "$objects/$name.o" \
            || { echo "musl's $name.c did not compile for Windows" >&2; exit 1; }
    done

    x86_64-w64-mingw32-ar rcs "$prefix/lib/libmuslmath.a" "$objects"/*.o
fi
