#!/usr/bin/env bash
# Builds the Debian packages libwbmodel1, libwbmodel-dev and dewlet from the
# tree: a release build for /usr with the distribution's hardening flags and
# the install search paths, each package's install component stripped as
# Debian's tools strip, and the packages put together from packaging/debian/.
# The same tree at another path gives the same bytes: times come from the
# last commit (SOURCE_DATE_EPOCH, when not set already), paths of the tree are
# mapped away. Prints the packages' paths last, one a line.
#   scripts/package.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
packages=(libwbmodel1 libwbmodel-dev dewlet)

scripts/setup.sh --package >&2
umask 022
export LC_ALL=C.UTF-8 TZ=UTC
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags maps the folder it runs in (this tree) to "." in the
# compiler's output; stack clash protection as well, which newer releases of
# dpkg-buildflags add. Given on every configure, so a build folder made
# before takes them too.
protect=-fstack-clash-protection
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) $protect"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) $protect"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DDEWLET_TESTS=OFF -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON \
    "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" >/dev/null
# Only what the packages hold: the programs, the libraries, the data and the desktop files.
cmake --build "$dir" --target dewlet dewlet-run bundled_data packaging_files >&2

# dpkg's tools work in a folder holding debian/: the control file, the
# changelog, and each package's tree under debian/PACKAGE.
work="$PWD/$dir/deb"
rm -rf "$work"
mkdir -p "$work/debian"
cp packaging/debian/control "$work/debian/control"
cp "$dir/packaging/changelog" "$work/debian/changelog"
for package in "${packages[@]}"; do
    root="$work/debian/$package"
    DESTDIR="$root" cmake --install "$dir" --component "$package" >/dev/null
    # As dh_strip: no debugging symbols and no .comment sections (they name
    # the compiler's build); libraries also lose what linking does not need.
    while IFS= read -r -d '' file; do
        case $(file -b "$file") in
        *ELF*shared\ object*) strip --remove-section=.comment --remove-section=.note \
            --strip-unneeded "$file" ;;
        *ELF*) strip --remove-section=.comment --remove-section=.note "$file" ;;
        esac
    done < <(find "$root" -type f -print0)
    mkdir -p "$root/DEBIAN"
    for extra in shlibs symbols triggers; do
        if [ -f "packaging/debian/$package.$extra" ]; then
            install -m 644 "packaging/debian/$package.$extra" "$root/DEBIAN/$extra"
        fi
    done
done

cd "$work"
# The symbols file must name every symbol the library exports, and only those.
dpkg-gensymbols -c4 -plibwbmodel1 -Pdebian/libwbmodel1 -Idebian/libwbmodel1/DEBIAN/symbols \
    -Odebian/libwbmodel1.symbols.check \
    -e"debian/libwbmodel1/usr/lib/*/libWBMODEL.so.1" >&2
rm debian/libwbmodel1.symbols.check
for package in "${packages[@]}"; do
    root="debian/$package"
    elves=()
    while IFS= read -r -d '' file; do
        case $(file -b "$file") in *ELF*) elves+=("$file") ;; esac
    done < <(find "$root" -type f -print0 | sort -z)
    : >"debian/$package.substvars"
    if [ ${#elves[@]} -gt 0 ]; then
        # dewlet's own dependency on the library is the exact version (control).
        dpkg-shlibdeps -T"debian/$package.substvars" -xlibwbmodel1 "${elves[@]}" >&2
    fi
    dpkg-gencontrol -p"$package" -P"$root" -T"debian/$package.substvars" >&2
    (cd "$root" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z |
        xargs -0 -r md5sum >DEBIAN/md5sums)
    find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    dpkg-deb --root-owner-group -Zxz --build "$root" .. >&2
done
cd ..
for package in "${packages[@]}"; do
    ls "$PWD/${package}_"*.deb
done
