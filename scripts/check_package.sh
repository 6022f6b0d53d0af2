#!/usr/bin/env bash
# Builds the Debian packages twice, from copies of the tree at two paths, and
# compares the two builds byte for byte, checks the packages with lintian,
# installs them, uses them as an unprivileged user with an empty home folder
# (both programs, and the library's example built against the installed
# library), then purges them and checks that they left no file behind.
# Needs root (or sudo); used by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
    echo "check_package: $*" >&2
    exit 1
}

scripts/setup.sh --package-check
scratch=$(mktemp -d)
chmod 755 "$scratch"
user=dewlet-check
trap 'as_root rm -rf "$scratch" "/tmp/runtime-$user"; as_root userdel "$user" 2>/dev/null || true' EXIT

# Two clean builds of the same tree, copied to two different paths.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
built=()
for copy in "$scratch/one/dewlet" "$scratch/elsewhere/deeper/src"; do
    echo "== the packages from a copy of the tree in $copy"
    mkdir -p "$copy"
    git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$copy"
    mapfile -t debs < <("$copy/scripts/package.sh" | tail -n 3)
    built+=("${debs[@]}")
done
echo "== reproducible: the two builds byte for byte"
for i in "${!debs[@]}"; do
    cmp "${built[$i]}" "${debs[$i]}" || fail "two builds of $(basename "${debs[$i]}") differ"
done

echo "== lintian ${debs[*]##*/}"
lintian --pedantic --display-info --display-experimental --fail-on error,warning "${debs[@]}"

echo "== hardening-check"
hardened=$(mktemp -d -p "$scratch")
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$hardened"; done
while IFS= read -r -d '' file; do
    case $(file -b "$file") in
    # Control-flow protection cannot be had here: the C library's own start
    # files (crti.o) carry no such marking, so no linked program does.
    *ELF*) hardening-check --quiet --nocfprotection "$file" || fail "$file is not hardened" ;;
    esac
done < <(find "$hardened" -type f -print0)

# The packages' own paths that are not on the machine yet must be gone after the purge.
new_paths=()
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || new_paths+=("$path")
done < <(for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t; done |
    sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' | sort -u)

echo "== install (${#new_paths[@]} new paths)"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${debs[@]}" \
    >/dev/null
version=$(dpkg-query -W -f='${Version}' dewlet)
ldconfig -p | grep -q 'libWBMODEL\.so\.1 ' || fail "the trigger did not run ldconfig"

as_root useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null || true
# Runs a command as the user, with HOME an empty folder of its own.
as_user() {
    local home=$1
    shift
    as_root runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" "$@"
}
for home in home-runner home-desktop work example; do
    mkdir "$scratch/$home"
done
as_root chown "$user" "$scratch"/home-runner "$scratch"/home-desktop "$scratch"/work \
    "$scratch"/example

echo "== dewlet-run as $user"
[ "$(as_user "$scratch/home-runner" dewlet-run --version)" = "dewlet-run $version" ] ||
    fail "dewlet-run --version is not $version"
out=$(cd "$scratch/work" && as_user "$scratch/home-runner" dewlet-run --today 2026-07-08 \
    --chart summer.png /usr/share/dewlet/SUMMER.MGT) || fail "the example season did not run"
grep -q '^irrigation due on 2026-07-14' <<<"$out" || fail "unexpected outlook: $(tail -n 2 <<<"$out")"
[ -s "$scratch/work/summer.png" ] || fail "no chart written"
[ -f "$scratch/home-runner/.local/share/dewlet/WEATHER.WTH" ] || fail "the runner made no data folder"

echo "== dewlet offscreen as $user"
status=0
(cd "$scratch/home-desktop" && as_user "$scratch/home-desktop" QT_QPA_PLATFORM=offscreen \
    timeout 5 dewlet) || status=$?
[ "$status" -eq 124 ] || fail "dewlet ended with status $status before it was stopped"
data="$scratch/home-desktop/.local/share/dewlet"
for file in /usr/share/dewlet/*; do
    cmp -s "$file" "$data/$(basename "$file")" || fail "$data lacks $(basename "$file")"
done
man -w dewlet-run >/dev/null || fail "man finds no dewlet-run page"

echo "== the library's example against the installed libwbmodel-dev"
man -w 3 WBMODEL >/dev/null || fail "man finds no WBMODEL(3) page"
cp packaging/wbmodel_example.c "$scratch/example/example.c"
# shellcheck disable=SC2046 # pkg-config gives several words
(cd "$scratch/example" && cc -std=c99 -Wall -Werror -o example example.c \
    $(pkg-config --cflags --libs wbmodel)) || fail "the example does not build"
(cd "$scratch/example" && as_user "$scratch/example" ./example) | diff - packaging/wbmodel_example.out ||
    fail "the example gives another result"

echo "== purge"
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y dewlet libwbmodel-dev libwbmodel1 \
    >/dev/null
left=()
for path in "${new_paths[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "Packages checked: ${debs[*]}"
