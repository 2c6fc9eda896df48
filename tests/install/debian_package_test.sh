#!/usr/bin/env bash
# Builds the Debian package with CPack from the build folder and shows, with dpkg-deb, that it
# holds the program, its library, the resources and the desktop files, that its dependencies
# came from dpkg-shlibdeps, and that the packed program finds its library in the package.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" \
    || { cat "$work/cpack.log"; fail "cpack failed"; }
package="$(find "$work" -maxdepth 1 -name 'quorvanta_*.deb')"
[ -f "$package" ] || { cat "$work/cpack.log"; fail "no package made"; }

echo "dpkg-deb --info $(basename "$package")"
dpkg-deb --info "$package" | tee "$work/info"
grep -Eq '^ Package: quorvanta$' "$work/info" || fail "not the quorvanta package"
depends="$(sed -n 's/^ Depends: //p' "$work/info")"
# Libraries only dpkg-shlibdeps finds (the program links them through the framework), and what
# the program loads without linking.
for needed in libc6 libqt6widgets6 libexiv2 qt6-image-formats-plugins; do
    grep -Fq "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
# No window of the program shows web pages: the web engine, the largest library of all, is
# neither needed nor loaded at start.
grep -Fq webengine <<<"$depends" && fail "Depends names the web engine, which the program does not use"

echo "dpkg-deb --contents (the program, the library, a sample of the resources, the desktop files)"
# Each line is "mode owner size date time path"; paths may hold spaces.
dpkg-deb --contents "$package" | sed -E 's/^([^ ]+ +){5}//' > "$work/contents"
grep -E '/usr/bin/|/libTessarine|resources/(Effects.plist|interfaces/MainMenu.ui)$|/Tessarine/resources/$|/applications/|/metainfo/|/mime/packages/|48x48/apps/' "$work/contents"
for path in ./usr/bin/Quorvanta ./usr/share/quorvanta/resources/Effects.plist \
            "./usr/share/quorvanta/resources/Blank - Classical.Quorvanta/Description.plist" \
            ./usr/share/quorvanta/Tessarine/resources/LinePatternCatalog.plist \
            ./usr/share/applications/org.quorvanta.quorvanta.desktop \
            ./usr/share/metainfo/org.quorvanta.quorvanta.metainfo.xml \
            ./usr/share/mime/packages/org.quorvanta.quorvanta.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.quorvanta.quorvanta.svg; do
    grep -Fxq "$path" "$work/contents" || fail "the package lacks $path"
done
library="$(grep -E '^\./usr/lib/(.*/)?quorvanta/libTessarine\.so' "$work/contents" | head -1)"
[ -n "$library" ] || fail "the package lacks libTessarine"
# The checkout's files stay out of the package: no notes, no scripts.
! grep -E 'README\.md$|\.sh$|\.py$' "$work/contents" || fail "the package holds the notes or scripts above"

dpkg-deb --extract "$package" "$work/root"
runpath="$(readelf -d "$work/root/usr/bin/Quorvanta" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')"
echo "program's runpath: $runpath"
[ "$runpath" = "\$ORIGIN/../$(dirname "${library#./usr/}")" ] || fail "the program's runpath is not its library's folder: $runpath"
