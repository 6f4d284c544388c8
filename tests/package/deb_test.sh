#!/usr/bin/env bash
# The Debian package as a user meets it: lintian without errors, every
# dependency dpkg-shlibdeps named installed here, its files unpacked into a
# throw-away root and run from there (the show headless to its end screen,
# gusplay --info on the carried module), both manual pages rendered, the
# desktop entry and the AppStream metadata valid. The root goes at the end.
#   deb_test.sh PACKAGE.deb
set -euo pipefail
package=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/support/checks.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cd "$root"

lintian --no-tag-display-limit "$package" > lintian.txt 2>&1 || true
if grep -E '^E: ' lintian.txt; then fail "lintian found errors"; else echo "lintian: no errors"; fi
grep -E '^[WI]: ' lintian.txt || true

depends=$(dpkg-deb -f "$package" Depends)
[ -n "$depends" ] || fail "the package names no dependencies"
for dependency in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$dependency" 2> /dev/null | grep -q "install ok installed" ||
    fail "dependency $dependency is not installed"
done

dpkg-deb -x "$package" root
for file in usr/bin/invite usr/bin/invite-window usr/bin/gusplay usr/bin/gusplay-live \
  usr/share/man/man1/invite.1.gz usr/share/man/man1/gusplay.1.gz usr/share/applications/kymatic-invite.desktop \
  usr/share/icons/hicolor/256x256/apps/kymatic-invite.png usr/share/metainfo/org.kymatic.invite.metainfo.xml \
  usr/share/bash-completion/completions/invite usr/share/bash-completion/completions/gusplay \
  usr/share/kymatic-invite/korvo2.mod usr/share/kymatic-invite/web/index.html usr/share/kymatic-invite/web/invite.html \
  usr/share/doc/kymatic-invite/copyright; do
  [ -e "root/$file" ] || fail "the package lacks /$file"
done

root/usr/bin/invite --headless --keys 12:Escape > out.txt 2> err.txt || fail "the installed invite: $(cat err.txt)"
grep -q "K Y M A T I C" out.txt || fail "the installed invite did not end on its end screen: $(head -c 300 out.txt)"
root/usr/bin/gusplay --info root/usr/share/kymatic-invite/korvo2.mod > info.txt 2>&1 || fail "gusplay --info: $(cat info.txt)"
grep -q "2:19.2 to its loop" info.txt || fail "the installed gusplay --info said: $(cat info.txt)"
version=$(dpkg-deb -f "$package" Version)
for tool in invite gusplay; do
  [ "$(root/usr/bin/$tool --version | cut -d' ' -f2)" = "$version" ] || fail "$tool --version is not the package's $version"
done
for page in invite gusplay; do
  MANWIDTH=80 man -l "root/usr/share/man/man1/$page.1.gz" > "$page.txt" 2> man-err.txt || fail "man -l $page: $(cat man-err.txt)"
  grep -q "EXIT STATUS" "$page.txt" || fail "the $page page has no EXIT STATUS"
done
desktop-file-validate root/usr/share/applications/kymatic-invite.desktop || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic root/usr/share/metainfo/org.kymatic.invite.metainfo.xml > appstream.txt 2>&1 ||
  fail "the AppStream metadata does not validate: $(cat appstream.txt)"

[ "$failed" -eq 0 ] && echo "the package installs, runs, and says what it is"
exit "$failed"
