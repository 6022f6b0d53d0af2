#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the package need;
# packages already present are skipped, and apt-get runs only when something
# is missing, so a second run does nothing.
#   setup.sh [--german-locale]   also make the German locale the tests use
#   setup.sh --package           only what building the packages needs
#   setup.sh --package-check     that and what checking them needs
set -euo pipefail

# Building the programs and the packages.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev
    dpkg-dev binutils file
)
# Checking the packages.
checks=(lintian devscripts man-db)
case "${1:-}" in
--package) ;;
--package-check) packages+=("${checks[@]}") ;;
*)
    # The tests and the fuzzers too.
    packages+=(
        "${checks[@]}"
        libgtest-dev libbenchmark-dev
        clang libclang-rt-14-dev
        zlib1g-dev fonts-dejavu-core locales
        xvfb xauth
        desktop-file-utils appstream
    )
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A German locale, so the tests can prove numbers read and write the same under it.
if [ "${1:-}" = --german-locale ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi
