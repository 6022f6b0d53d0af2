#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it, uses it as
# an unprivileged user with an empty home folder, then purges it and checks
# that it left no file behind. Needs root (or sudo); used by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
    echo "check_package: $*" >&2
    exit 1
}

deb=$(scripts/package.sh | tail -n 1)
echo "== lintian $deb"
lintian --fail-on error "$deb"

# The package's own paths that are not on the machine yet must be gone after the purge.
new_paths=()
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || new_paths+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$')

echo "== install (${#new_paths[@]} new paths)"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/dev/null
version=$(dpkg-query -W -f='${Version}' dewlet)

user=dewlet-check
as_root useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null || true
scratch=$(mktemp -d)
chmod 755 "$scratch"
trap 'as_root rm -rf "$scratch" "/tmp/runtime-$user"; as_root userdel "$user" 2>/dev/null || true' EXIT
# Runs a command as the user, with HOME an empty folder of its own.
as_user() {
    local home=$1
    shift
    as_root runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$home" "$@"
}
for home in home-runner home-desktop work; do
    mkdir "$scratch/$home"
done
as_root chown "$user" "$scratch"/home-runner "$scratch"/home-desktop "$scratch"/work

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

echo "== purge"
as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y dewlet >/dev/null
left=()
for path in "${new_paths[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
echo "Package checked: $deb"
