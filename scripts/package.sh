#!/usr/bin/env bash
# Builds the Debian package from the tree: a release build for /usr with the
# distribution's hardening flags, then CPack. Prints the package's path last.
#   scripts/package.sh [build folder, default build-package]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}

scripts/setup.sh >&2
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
# Only what the package holds: the programs, the library, the data and the desktop files.
cmake --build "$dir" --target dewlet dewlet-run bundled_data packaging_files >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$PWD/$dir"/dewlet_*.deb
