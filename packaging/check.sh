#!/usr/bin/env bash
# Checks the packaging files without building the program:
#   - the desktop entry, the AppStream metadata and the systemd unit pass their validators;
#   - the icon renders into every hicolor size, with either renderer;
#   - the maintainer scripts and shell scripts parse (and pass shellcheck when it is installed);
#   - the NSIS script compiles into <version>.exe / <version>_dev.exe, runs the signing hook on
#     the uninstaller, and refuses an empty staging folder, an unknown channel and a staging
#     folder without the licence or the notices;
#   - notices.py makes and checks the Windows notices from a stand-in vcpkg tree;
#   - cpack.cmake, driven by a scratch project with stand-in binaries, produces the packages
#     zelmo-desktop and zelmo-server with the expected files, fields and maintainer scripts
#     (which keep the service with deb-systemd-helper and deb-systemd-invoke), licence, notices,
#     changelog and manual page, and the files inside them validate too;
#   - the Windows workflow and the vcpkg manifest parse and name no download address.
# Needs the Debian packages desktop-file-utils appstream systemd nsis librsvg2-bin dpkg-dev
# cmake gcc python3-yaml. Prints "packaging: all checks passed" at the end; any failure stops it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
app_id=com.zelmo.ZelmoDesktop
linux=$here/linux
windows=$here/windows

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

for tool in desktop-file-validate appstreamcli systemd-analyze makensis rsvg-convert dpkg-deb \
            dpkg-shlibdeps cmake cpack cc python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (apt-get install desktop-file-utils appstream systemd nsis librsvg2-bin dpkg-dev cmake gcc python3-yaml)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -nE 's/^project\(ZelmoDesktop VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
step "project version $version"

# Runs a validator and fails on a non-zero exit or on any line it printed (warnings included).
quiet_pass() {
  local what=$1
  shift
  local out
  if ! out=$("$@" 2>&1); then
    echo "$out" >&2
    fail "$what"
  fi
  if [ -n "$out" ]; then
    echo "$out" >&2
    fail "$what printed warnings"
  fi
}

png_size() {
  python3 - "$1" <<'EOF'
import struct, sys
with open(sys.argv[1], 'rb') as f:
    head = f.read(24)
if head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
    sys.exit('not a PNG: ' + sys.argv[1])
print('%dx%d' % struct.unpack('>II', head[16:24]))
EOF
}

validate_desktop() { quiet_pass "desktop-file-validate $1" desktop-file-validate "$1"; }

validate_metainfo() {
  local out
  if ! out=$(appstreamcli validate --no-net --explain "$1" 2>&1); then
    echo "$out" >&2
    fail "appstreamcli validate $1"
  fi
  # Infos are advice; warnings and errors are not accepted.
  if grep -qE '^(W|E):' <<<"$out"; then
    echo "$out" >&2
    fail "appstreamcli reports warnings for $1"
  fi
}

validate_unit() {
  local unit=$1 dir
  dir=$(mktemp -d "$work/unit.XXXX")
  grep -q '^ExecStart=/usr/bin/zelmo-server --data /var/lib/zelmo-server ' "$unit" \
    || fail "$unit does not start /usr/bin/zelmo-server on /var/lib/zelmo-server"
  for key in 'User=zelmo' 'StateDirectory=zelmo-server' 'NoNewPrivileges=yes' 'ProtectSystem=strict' \
             'ProtectHome=yes' 'PrivateTmp=yes' 'EnvironmentFile=-/etc/default/zelmo-server'; do
    grep -qx "$key" "$unit" || fail "$unit lacks $key"
  done
  if grep -qiE '^Environment=.*PASSWORD' "$unit"; then
    fail "$unit sets a password"
  fi
  # The binary does not exist here; a stand-in executable takes its place.
  sed 's#^ExecStart=/usr/bin/zelmo-server #ExecStart=/bin/true #' "$unit" > "$dir/zelmo-server.service"
  quiet_pass "systemd-analyze verify $unit" systemd-analyze verify "$dir/zelmo-server.service"
}

# ---- Linux desktop integration ---------------------------------------------------------------

step "desktop entry"
validate_desktop "$linux/$app_id.desktop"
grep -qx "Exec=zelmo-desktop" "$linux/$app_id.desktop" || fail "desktop entry does not start zelmo-desktop"
grep -qx "Icon=$app_id" "$linux/$app_id.desktop" || fail "desktop entry does not name the icon $app_id"

step "AppStream metadata"
sed -e "s/@PROJECT_VERSION@/$version/" -e "s/@ZELMO_RELEASE_DATE@/2026-01-01/" \
  "$linux/$app_id.metainfo.xml" > "$work/$app_id.metainfo.xml"
validate_metainfo "$work/$app_id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$work/$app_id.metainfo.xml" \
  || fail "metainfo does not launch $app_id.desktop"

step "systemd unit"
validate_unit "$linux/zelmo-server.service"

step "icons"
check_icons() {
  local dir=$1 size
  for size in 16 32 48 64 128 256; do
    local png="$dir/${size}x${size}/apps/$app_id.png"
    [ -f "$png" ] || fail "$png was not rendered"
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png"), not ${size}x${size}"
  done
  if find "$dir" -name '.*.tmp' | grep -q .; then
    fail "render-icons.sh left temporary files in $dir"
  fi
}
bash "$linux/render-icons.sh" "$linux/icons/$app_id.svg" "$work/icons-rsvg"
check_icons "$work/icons-rsvg"
# Without rsvg-convert the script says so and fails instead of leaving the sizes out.
mkdir "$work/bin-no-rsvg"
for tool in bash mkdir mv basename; do
  ln -s "$(command -v "$tool")" "$work/bin-no-rsvg/$tool"
done
if PATH="$work/bin-no-rsvg" bash "$linux/render-icons.sh" "$linux/icons/$app_id.svg" "$work/icons-none" 2>"$work/no-rsvg.err"; then
  fail "render-icons.sh succeeded without rsvg-convert"
fi
grep -q 'needs rsvg-convert' "$work/no-rsvg.err" || { cat "$work/no-rsvg.err" >&2; fail "render-icons.sh failed without saying rsvg-convert is missing"; }
if bash "$linux/render-icons.sh" "$work/missing.svg" "$work/icons-missing" 2>/dev/null; then
  fail "render-icons.sh accepted a missing SVG"
fi

step "scripts parse"
for script in postinst prerm postrm; do
  sh -n "$linux/$script" || fail "$script does not parse"
  [ -x "$linux/$script" ] || fail "$script is not executable"
done
bash -n "$linux/render-icons.sh"
bash -n "$here/check.sh"
if command -v shellcheck >/dev/null 2>&1; then
  shellcheck -s sh "$linux/postinst" "$linux/prerm" "$linux/postrm"
  shellcheck "$linux/render-icons.sh" "$here/check.sh"
else
  echo "   (shellcheck not installed: scripts only parsed)"
fi
grep -q 'adduser --system' "$linux/postinst" || fail "postinst does not create the system user"
# The service is kept with Debian's helpers, as dh_installsystemd writes them; systemctl itself
# only reloads the units.
if grep -nE '^[[:space:]]*systemctl ' "$linux/postinst" "$linux/prerm" "$linux/postrm" | grep -v 'systemctl --system daemon-reload'; then
  fail "a maintainer script calls systemctl instead of deb-systemd-helper or deb-systemd-invoke"
fi
grep -q "deb-systemd-invoke try-restart 'zelmo-server.service'" "$linux/postinst" || fail "postinst does not restart the service after an upgrade"
grep -q "deb-systemd-invoke stop 'zelmo-server.service'" "$linux/prerm" || fail "prerm does not stop the service on removal"
grep -q "deb-systemd-helper purge 'zelmo-server.service'" "$linux/postrm" || fail "postrm does not forget the service on purge"
# shellcheck disable=SC2016 # "$data" is the text looked for, not an expansion
if grep -qE 'rm +-[a-zA-Z]*r[a-zA-Z]* .*(/var/lib/zelmo-server|\$data)' "$linux/postrm" "$linux/prerm"; then
  fail "a maintainer script deletes the server's data"
fi

# ---- Windows installer -----------------------------------------------------------------------

step "NSIS installer"
stage=$work/staging
mkdir -p "$stage/bin/platforms" "$work/installer"
printf 'MZ stand-in program' > "$stage/bin/zelmo-desktop.exe"
printf 'stand-in library' > "$stage/bin/Qt6Core.dll"
printf 'stand-in plug-in' > "$stage/bin/platforms/qwindows.dll"
cp "$root/LICENSE" "$stage/LICENSE.txt"
printf 'stand-in notices\n' > "$stage/NOTICES.txt"
cat > "$work/sign-hook.sh" <<EOF
#!/bin/sh
cp "\$1" "$work/installer/signed-uninstaller.exe"
EOF
chmod +x "$work/sign-hook.sh"
nsis() { makensis -NOCONFIG -WX -V2 "$@" "$windows/zelmo-desktop.nsi"; }

nsis -DSTAGING="$stage" -DVERSION="$version" -DOUTDIR="$work/installer" -DSIGN_COMMAND="$work/sign-hook.sh" >/dev/null
nsis -DSTAGING="$stage" -DVERSION="$version" -DCHANNEL=dev -DOUTDIR="$work/installer" >/dev/null
for exe in "$version.exe" "${version}_dev.exe" signed-uninstaller.exe; do
  [ -s "$work/installer/$exe" ] || fail "makensis did not produce $exe"
  [ "$(head -c 2 "$work/installer/$exe")" = MZ ] || fail "$exe is not a Windows executable"
done
# The staged files are packed: a larger staging folder makes a larger installer.
head -c 300000 /dev/urandom > "$stage/bin/Qt6Gui.dll"
mkdir "$work/installer-big"
nsis -DSTAGING="$stage" -DVERSION="$version" -DOUTDIR="$work/installer-big" >/dev/null
small=$(stat -c %s "$work/installer/$version.exe")
big=$(stat -c %s "$work/installer-big/$version.exe")
[ "$big" -gt $((small + 250000)) ] || fail "the installer does not carry the staged files ($small -> $big bytes)"
mkdir "$work/empty-staging"
if nsis -DSTAGING="$work/empty-staging" -DVERSION="$version" -DOUTDIR="$work/installer" >/dev/null 2>&1; then
  fail "makensis accepted an empty staging folder"
fi
if nsis -DSTAGING="$stage" -DVERSION="$version" -DCHANNEL=beta -DOUTDIR="$work/installer" >/dev/null 2>&1; then
  fail "makensis accepted an unknown channel"
fi
# No installer without the licence and the notices.
for file in LICENSE.txt NOTICES.txt; do
  mkdir "$work/staging-without-$file"
  cp -r "$stage/." "$work/staging-without-$file/"
  rm "$work/staging-without-$file/$file"
  if nsis -DSTAGING="$work/staging-without-$file" -DVERSION="$version" -DOUTDIR="$work/installer" >"$work/nsis-$file.log" 2>&1; then
    fail "makensis accepted a staging folder without $file"
  fi
  grep -q "$file is missing" "$work/nsis-$file.log" || { cat "$work/nsis-$file.log" >&2; fail "makensis refused a staging folder without $file for another reason"; }
done

step "Windows notices from a vcpkg tree (stand-in ports)"
# notices.py make --vcpkg and check --vcpkg as the Windows build and workflow run them: every
# port that installs a DLL is noticed with its copyright text, a compiled-in header is traced to
# its port, the faces to the COPYRIGHT beside them; a DLL of no noticed port fails the check.
tree=$work/vcpkg/installed
mkdir -p "$tree/vcpkg/info" "$tree/x64-windows/bin" "$tree/x64-windows/include/nlohmann" "$work/vcpkg/fonts"
stand_in_port() { # port version files...
  local port=$1 version=$2 file
  shift 2
  mkdir -p "$tree/x64-windows/share/$port"
  printf 'Copyright of the stand-in port %s\n' "$port" > "$tree/x64-windows/share/$port/copyright"
  printf '{"packages": [{"name": "%s", "licenseConcluded": "NOASSERTION", "licenseDeclared": "LicenseRef-%s"}]}\n' \
    "$port" "$port" > "$tree/x64-windows/share/$port/vcpkg.spdx.json"
  {
    echo "x64-windows/"
    echo "x64-windows/share/$port/copyright"
    for file in "$@"; do
      printf 'stand-in\n' > "$tree/x64-windows/$file"
      echo "x64-windows/$file"
    done
  } > "$tree/vcpkg/info/${port}_${version}_x64-windows.list"
}
stand_in_port qtbase 6.8.0 bin/Qt6Core.dll bin/Qt6Widgets.dll
stand_in_port zlib 1.3.1 bin/zlib1.dll
stand_in_port nlohmann-json 3.11.3 include/nlohmann/json.hpp
printf 'stand-in face\n' > "$work/vcpkg/fonts/Lato-Regular.ttf"
printf 'Lato: SIL Open Font License 1.1\n' > "$work/vcpkg/fonts/COPYRIGHT"
python3 "$here/notices.py" make --program zelmo-desktop --version "$version" --licence "$root/LICENSE" \
  --notices "$work/vcpkg/NOTICES.txt" --vcpkg "$tree/x64-windows" \
  --embedded "$work/vcpkg/fonts/Lato-Regular.ttf" --embedded "$tree/x64-windows/include/nlohmann/json.hpp"
for text in 'vcpkg ports: qtbase 6.8.0.' 'vcpkg ports: zlib 1.3.1.' 'vcpkg ports: nlohmann-json 3.11.3.' \
            'Licence: LicenseRef-qtbase.' 'Copyright of the stand-in port zlib' 'Lato: SIL Open Font License 1.1' \
            'Microsoft Visual C++ runtime' 'Apache License'; do
  grep -qF "$text" "$work/vcpkg/NOTICES.txt" || { cat "$work/vcpkg/NOTICES.txt" >&2; fail "the Windows notices lack: $text"; }
done
if python3 "$here/notices.py" make --program zelmo-desktop --version "$version" --licence "$root/LICENSE" \
     --notices "$work/vcpkg/unused.txt" --vcpkg "$tree/x64-windows" --embedded "$work/vcpkg/stray.ttf" 2>/dev/null; then
  fail "notices.py accepted a compiled-in file without an owner or a COPYRIGHT beside it"
fi
win_stage=$work/vcpkg/staging
mkdir -p "$win_stage/bin" "$win_stage/plugins/platforms"
printf 'x' > "$win_stage/bin/Qt6Core.dll"
printf 'x' > "$win_stage/bin/zlib1.dll"
printf 'x' > "$win_stage/bin/vcruntime140.dll"
python3 "$here/notices.py" check --notices "$work/vcpkg/NOTICES.txt" --vcpkg "$tree/x64-windows" "$win_stage" >/dev/null
stand_in_port libzip 1.11.1 bin/zip.dll
printf 'x' > "$win_stage/bin/zip.dll"
if python3 "$here/notices.py" check --notices "$work/vcpkg/NOTICES.txt" --vcpkg "$tree/x64-windows" "$win_stage" 2>/dev/null; then
  fail "notices.py check accepted a DLL of a port the notices do not name"
fi
rm "$win_stage/bin/zip.dll"
printf 'x' > "$win_stage/plugins/platforms/qstray.dll"
if python3 "$here/notices.py" check --notices "$work/vcpkg/NOTICES.txt" --vcpkg "$tree/x64-windows" "$win_stage" 2>/dev/null; then
  fail "notices.py check accepted a DLL of no port"
fi

step "Windows workflow and vcpkg manifest"
python3 - "$root/.github/workflows/windows.yml" "$windows/vcpkg.json" <<'EOF'
import json, sys
import yaml
workflow_path, manifest_path = sys.argv[1], sys.argv[2]
with open(workflow_path) as f:
    workflow = yaml.safe_load(f)
steps = workflow['jobs']['installer']['steps']
names = [step.get('name', step.get('uses', '')) for step in steps]
for wanted in ('Configure', 'Build', 'Test', 'Install to staging', 'Notices', 'Installer', 'Upload installer'):
    if wanted not in names:
        sys.exit('workflow lacks the step ' + wanted)
if not str(workflow['jobs']['installer']['runs-on']).startswith('windows'):
    sys.exit('workflow does not run on Windows')
with open(manifest_path) as f:
    manifest = json.load(f)
wanted = {'qtbase', 'qtsvg', 'qcoro', 'nlohmann-json', 'libzip'}
present = {d if isinstance(d, str) else d['name'] for d in manifest['dependencies']}
if not wanted <= present:
    sys.exit('vcpkg.json lacks ' + ', '.join(sorted(wanted - present)))
EOF
if grep -nE '[a-zA-Z]+://' "$root/.github/workflows/windows.yml" "$windows/vcpkg.json" "$windows/zelmo-desktop.nsi" "$windows/sign.ps1"; then
  fail "a Windows file names an address"
fi
if command -v pwsh >/dev/null 2>&1; then
  pwsh -NoProfile -Command "\$e = \$null; [void][System.Management.Automation.Language.Parser]::ParseFile('$windows/sign.ps1', [ref]\$null, [ref]\$e); if (\$e) { \$e; exit 1 }"
else
  echo "   (pwsh not installed: sign.ps1 not parsed)"
fi

# ---- Debian packages from cpack.cmake --------------------------------------------------------

step "Debian packages (scratch project with stand-in binaries)"
scratch=$work/scratch
mkdir -p "$scratch/src/server"
printf 'int main(void) { return 0; }\n' > "$scratch/src/main.c"
printf '# stand-in server README\n' > "$scratch/src/server/README.md"
cat > "$scratch/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(ZelmoDesktop VERSION $version LANGUAGES C)
add_executable(zelmo-desktop main.c)
add_executable(zelmo-server main.c)
include("$here/cpack.cmake")
EOF
cmake -S "$scratch/src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release >"$scratch/configure.log" 2>&1 \
  || { cat "$scratch/configure.log" >&2; fail "scratch configure"; }
if grep -q 'CMake Warning' "$scratch/configure.log"; then
  cat "$scratch/configure.log" >&2
  fail "cpack.cmake gives configure warnings"
fi
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; fail "scratch build"; }
(cd "$scratch/build" && cpack >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack"; }

client_deb=$(find "$scratch/build" -maxdepth 1 -name "zelmo-desktop_${version}*_*.deb")
server_deb=$(find "$scratch/build" -maxdepth 1 -name "zelmo-server_${version}*_*.deb")
[ -f "$client_deb" ] || { ls "$scratch/build" >&2; fail "no zelmo-desktop package"; }
[ -f "$server_deb" ] || { ls "$scratch/build" >&2; fail "no zelmo-server package"; }

field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$client_deb" Package)" = zelmo-desktop ] || fail "client package name"
[ "$(field "$server_deb" Package)" = zelmo-server ] || fail "server package name"
[ "$(field "$client_deb" Version)" = "$version" ] || fail "client package version $(field "$client_deb" Version)"
field "$client_deb" Depends | grep -q 'libc6' || fail "client Depends lacks the shared-library dependencies"
field "$client_deb" Depends | grep -q 'libqt6svg6' || fail "client Depends lacks libqt6svg6"
field "$client_deb" Depends | grep -q 'qt6-translations-l10n' || fail "client Depends lacks qt6-translations-l10n (Qt's own texts)"
field "$server_deb" Depends | grep -q 'adduser' || fail "server Depends lacks adduser"
field "$server_deb" Depends | grep -q 'fonts-dejavu-core' || fail "server Depends lacks fonts-dejavu-core"

mkdir "$scratch/client-root" "$scratch/server-root" "$scratch/server-control"
dpkg-deb -x "$client_deb" "$scratch/client-root"
dpkg-deb -x "$server_deb" "$scratch/server-root"
dpkg-deb -e "$server_deb" "$scratch/server-control"
for file in usr/bin/zelmo-desktop \
            "usr/share/applications/$app_id.desktop" \
            "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
  [ -f "$scratch/client-root/$file" ] || fail "client package lacks /$file"
done
check_icons "$scratch/client-root/usr/share/icons/hicolor"
if [ -e "$scratch/client-root/usr/bin/zelmo-server" ]; then
  fail "the client package holds the server"
fi
for file in usr/bin/zelmo-server usr/lib/systemd/system/zelmo-server.service usr/share/doc/zelmo-server/README.md; do
  [ -f "$scratch/server-root/$file" ] || fail "server package lacks /$file"
done
# Both: licence and notices, the changelog of this version, the manual page.
for program in zelmo-desktop zelmo-server; do
  if [ "$program" = zelmo-desktop ]; then unpacked=$scratch/client-root; else unpacked=$scratch/server-root; fi
  for file in copyright NOTICES.txt LICENSE changelog.gz; do
    [ -s "$unpacked/usr/share/doc/$program/$file" ] || fail "$program package lacks /usr/share/doc/$program/$file"
  done
  zcat "$unpacked/usr/share/doc/$program/changelog.gz" | head -1 | grep -qF "$program ($version) " \
    || fail "$program package changelog does not start with $version"
  [ -s "$unpacked/usr/share/man/man1/$program.1.gz" ] || fail "$program package lacks its manual page"
done
if [ -e "$scratch/server-root/usr/bin/zelmo-desktop" ]; then
  fail "the server package holds the client"
fi
for script in postinst prerm postrm; do
  [ -x "$scratch/server-control/$script" ] || fail "server package lacks its $script"
  cmp -s "$scratch/server-control/$script" "$linux/$script" || fail "server package's $script differs from packaging/linux/$script"
done

validate_desktop "$scratch/client-root/usr/share/applications/$app_id.desktop"
validate_metainfo "$scratch/client-root/usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" \
  "$scratch/client-root/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo release entry is not $version with a date"
validate_unit "$scratch/server-root/usr/lib/systemd/system/zelmo-server.service"

echo "packaging: all checks passed"
