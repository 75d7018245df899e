#!/usr/bin/env bash
# The Debian packages from the release-channel build: the packaging recipes pass their own
# checks, cpack makes both packages, and the client package unpacked into a scratch root holds
# the program, its menu entry, icons and AppStream file, which validate there too. Both carry
# the licence, the notices (every library the release binaries load has one), a changelog of
# this version and a manual page that man reads without a warning; lintian finds nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
release="${ZELMO_RUN_BUILD_DIR:-$root/build/run}"
jobs="${ZELMO_JOBS:-$(nproc)}"

bash "$root/packaging/check.sh"

cmake --build "$release" -j "$jobs" --target zelmo-desktop zelmo-server zelmo_desktop_icons zelmo_package_docs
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
# What both carry: licence, notices, changelog, manual page.
for program in zelmo-desktop zelmo-server; do
  if [ "$program" = zelmo-desktop ]; then unpacked="$target"; else unpacked="$server_root"; fi
  doc="$unpacked/usr/share/doc/$program"
  for file in copyright NOTICES.txt LICENSE changelog.gz; do
    [ -s "$doc/$file" ] || fail "the $program package lacks /usr/share/doc/$program/$file"
  done
  cmp -s "$doc/LICENSE" "$root/LICENSE" || fail "the $program package's LICENSE is not the project's"
  grep -qx 'License: Apache-2.0' "$doc/copyright" || fail "the $program copyright file does not name Apache-2.0"
  zcat "$doc/changelog.gz" > "$scratch/$program.changelog"
  [ "$(dpkg-parsechangelog -l "$scratch/$program.changelog" -S Version)" = "$version" ] \
    || fail "the $program changelog does not start with $version"
  page="$unpacked/usr/share/man/man1/$program.1.gz"
  [ -s "$page" ] || fail "the $program package lacks its manual page"
  warnings="$(man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$warnings" >&2; fail "man warns about the $program page"; }
done
# The faces compiled into the client travel with the text of their licence.
grep -q '^License: OFL-1.1$' "$target/usr/share/doc/zelmo-desktop/copyright" \
  && grep -q 'The goals of the Open Font License (OFL)' "$target/usr/share/doc/zelmo-desktop/copyright" \
  || fail "the client copyright file lacks the OFL text of the Lato faces"
python3 "$root/packaging/notices.py" check --notices "$target/usr/share/doc/zelmo-desktop/NOTICES.txt" \
  "$release/src/zelmo-desktop"
python3 "$root/packaging/notices.py" check --notices "$server_root/usr/share/doc/zelmo-server/NOTICES.txt" \
  "$release/server/zelmo-server"

# lintian prints every error and warning (informational tags stay out); root gets one line of
# advice on its own, which is not about the packages.
lintian "$client_deb" "$server_deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err" || true
grep -vx 'running with root privileges is not recommended!' "$scratch/lintian.err" >>"$scratch/lintian.out" || true
if [ -s "$scratch/lintian.out" ]; then
  cat "$scratch/lintian.out" >&2
  fail "lintian finds fault with the packages"
fi
echo "packages: both packages built and checked"
