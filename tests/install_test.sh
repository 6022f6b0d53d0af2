#!/bin/sh
# The install rules: installs the build under a scratch prefix, then checks
# that the installed programs carry no path into the build tree, find their
# library and bundled data from where they are, and fill a new user's data
# folder.   install_test.sh BUILD_DIR
set -eu
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "install_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
# Moved after installing: everything must be found relative to the programs.
mv "$scratch/prefix" "$scratch/moved"
bin="$scratch/moved/bin"
for file in "$bin/dewlet" "$bin/dewlet-run" "$scratch"/moved/lib*/libWBMODEL.so.1 \
    "$scratch"/moved/lib*/dewlet/libdewlet_chart.so.1; do
    [ -e "$file" ] || fail "$file not installed"
    if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$file searches the build tree"
    fi
done
[ "$(nm -D --defined-only "$scratch"/moved/lib*/libWBMODEL.so.1 | awk '{print $3}')" = WBMODEL ] ||
    fail "libWBMODEL exports more than WBMODEL"

mkdir "$scratch/work" "$scratch/home"
cd "$scratch/work"
env -u LD_LIBRARY_PATH -u XDG_DATA_HOME HOME="$scratch/home" "$bin/dewlet-run" --version >/dev/null ||
    fail "the installed dewlet-run does not start"
env -u LD_LIBRARY_PATH -u XDG_DATA_HOME HOME="$scratch/home" "$bin/dewlet-run" --format csv \
    --chart summer.svg "$scratch/moved/share/dewlet/SUMMER.MGT" >/dev/null ||
    fail "the installed dewlet-run cannot run a season"
[ -s summer.svg ] || fail "the installed dewlet-run draws no chart"
for file in "$scratch"/moved/share/dewlet/*; do
    cmp -s "$file" "$scratch/home/.local/share/dewlet/${file##*/}" ||
        fail "the user's data folder lacks ${file##*/}"
done
