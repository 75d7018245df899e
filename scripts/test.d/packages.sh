#!/usr/bin/env bash
# The Debian packages from the release-channel build: the packaging recipes pass their own
# checks, cpack makes both packages, and the client package unpacked into a scratch root holds
# the program, its menu entry, icons and AppStream file, which validate there too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
release="${ZELMO_RUN_BUILD_DIR:-$root/build/run}"
jobs="${ZELMO_JOBS:-$(nproc)}"

bash "$root/packaging/check.sh"

cmake --build "$release" -j "$jobs" --target zelmo-desktop zelmo-server zelmo_desktop_icons
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
(cd "$release" && cpack -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  echo "packages: cpack failed" >&2
  exit 1
}

fail() { echo "packages: $*" >&2; exit 1; }
version="$(sed -n 's/^project(ZelmoDesktop VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
client_deb="$(ls "$scratch"/out/zelmo-desktop_*.deb 2>/dev/null | head -1)"
server_deb="$(ls "$scratch"/out/zelmo-server_*.deb 2>/dev/null | head -1)"
[ -n "$client_deb" ] || fail "no client package"
[ -n "$server_deb" ] || fail "no server package"
[ "$(dpkg-deb -f "$client_deb" Version)" = "$version" ] || fail "client package version is not $version"
[ "$(dpkg-deb -f "$server_deb" Version)" = "$version" ] || fail "server package version is not $version"
dpkg-deb -f "$client_deb" Depends | grep -q 'libqt6widgets6' || fail "client package does not depend on Qt Widgets"

target="$scratch/root"
dpkg-deb -x "$client_deb" "$target"
app_id="com.zelmo.ZelmoDesktop"
for file in usr/bin/zelmo-desktop \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
            "usr/share/icons/hicolor/256x256/apps/$app_id.png" \
            "usr/share/icons/hicolor/16x16/apps/$app_id.png"; do
  [ -e "$target/$file" ] || fail "the client package lacks /$file"
done
[ -x "$target/usr/bin/zelmo-desktop" ] || fail "/usr/bin/zelmo-desktop is not executable"
desktop-file-validate "$target/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$target/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$target/usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "the AppStream file does not name release $version"

server_root="$scratch/server-root"
dpkg-deb -x "$server_deb" "$server_root"
[ -x "$server_root/usr/bin/zelmo-server" ] || fail "the server package lacks /usr/bin/zelmo-server"
[ -e "$server_root/usr/lib/systemd/system/zelmo-server.service" ] || fail "the server package lacks its systemd unit"
echo "packages: both packages built and checked"
