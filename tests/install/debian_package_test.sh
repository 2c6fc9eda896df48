#!/usr/bin/env bash
# Builds the Debian package with CPack from the build folder twice, with no date given, and shows
# that both are the same to the byte and dated by the last commit; then, with dpkg-deb, that it
# holds the program, its library, the resources and the desktop files, that its dependencies
# came from dpkg-shlibdeps (Qt Designer's library not among them), and that the packed program
# finds its library in the package; that it takes the templates' fonts from Debian's font
# packages instead of copies, carries its copyright, changelog and manual page and no maintainer
# script; that its binaries are hardened and name no folder of the build; and that lintian finds
# no error and no warning in it.
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Built as the README says, with no date given: twice, to compare.
unset SOURCE_DATE_EPOCH
for run in first second; do
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/$run" > "$work/cpack.log" \
        || { cat "$work/cpack.log"; fail "cpack failed"; }
done
package="$(find "$work/first" -maxdepth 1 -name 'quorvanta_*.deb')"
[ -f "$package" ] || { cat "$work/cpack.log"; fail "no package made"; }

echo "reproducible: two packages of one commit are the same, dated by the commit"
cmp "$package" "$work/second/$(basename "$package")" || fail "the two packages differ"
commit_date="$(git -C "$source_dir" log -1 --format=%ct)" || fail "the source folder is no git checkout"
# Every date: of the archive's members, and of the files in its control and data archives.
dates="$(python3 - "$package" <<'DATES'
import io, sys, tarfile
data = open(sys.argv[1], 'rb').read()
dates, position = set(), len(b'!<arch>\n')
while position < len(data):
    header = data[position:position + 60]
    size = int(header[48:58])
    dates.add(int(header[16:28]))
    if header[:16].strip().startswith((b'control.tar', b'data.tar')):
        with tarfile.open(fileobj=io.BytesIO(data[position + 60:position + 60 + size])) as archive:
            dates.update(member.mtime for member in archive.getmembers())
    position += 60 + size + size % 2
print(*sorted(dates), sep='\n')
DATES
)"
[ "$dates" = "$commit_date" ] || fail "the package's dates are not the last commit's ($commit_date): $(tr '\n' ' ' <<<"$dates")"

echo "dpkg-deb --info $(basename "$package")"
dpkg-deb --info "$package" | tee "$work/info"
grep -Eq '^ Package: quorvanta$' "$work/info" || fail "not the quorvanta package"
depends="$(sed -n 's/^ Depends: //p' "$work/info")"
# Libraries only dpkg-shlibdeps finds (the program links them through the framework), and what
# the program loads without linking.
for needed in libc6 libqt6widgets6 libexiv2 qt6-image-formats-plugins fonts-dejavu-core fonts-urw-base35; do
    grep -Fq "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
# No window of the program shows web pages: the web engine, the largest library of all, is
# neither needed nor loaded at start.
grep -Fq webengine <<<"$depends" && fail "Depends names the web engine, which the program does not use"
# Interface files are loaded without Qt Designer's library, which no end-user program needs.
grep -Fq libqt6designer <<<"$depends" && fail "Depends names Qt Designer's library"

echo "dpkg-deb --contents (the program, the library, a sample of the resources, the desktop files)"
# Each line is "mode owner size date time path"; paths may hold spaces.
dpkg-deb --contents "$package" | sed -E 's/^([^ ]+ +){5}//' > "$work/contents"
grep -E '/usr/bin/|/libTessarine|resources/(Effects.plist|interfaces/MainMenu.ui)$|/Tessarine/resources/$|/applications/|/metainfo/|/mime/packages/|48x48/apps/' "$work/contents"
for path in ./usr/bin/quorvanta ./usr/share/quorvanta/resources/Effects.plist \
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
runpath="$(readelf -d "$work/root/usr/bin/quorvanta" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')"
echo "program's runpath: $runpath"
[ "$runpath" = "\$ORIGIN/../$(dirname "${library#./usr/}")" ] || fail "the program's runpath is not its library's folder: $runpath"

echo "fonts: from Debian's font packages, no copies"
! grep -Ei '\.(ttf|otf|pfb|t1)$' "$work/contents" || fail "the package carries font files (above)"
# Each font of the checkout's bundle that is not packed is one a font package it depends on has.
# shellcheck disable=SC2046
font_files="$(dpkg -L $(grep -o 'fonts-[a-z0-9.-]*' <<<"$depends" | sort -u))"
for font in "$source_dir"/resources/Fonts.bundle/*.ttf "$source_dir"/resources/Fonts.bundle/*.otf; do
    name="$(basename "$font")"
    grep -Fxq "./usr/share/quorvanta/resources/Fonts.bundle/$name" "$work/contents" && continue
    grep -q "/$name$" <<<"$font_files" || fail "no font package the package depends on has $name"
done

echo "copyright, changelog, manual page; no maintainer scripts"
for path in ./usr/share/doc/quorvanta/copyright ./usr/share/doc/quorvanta/changelog.gz \
            ./usr/share/man/man1/quorvanta.1.gz; do
    grep -Fxq "$path" "$work/contents" || fail "the package lacks $path"
done
head -1 "$work/root/usr/share/doc/quorvanta/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "the copyright file is not machine-readable"
version="$(sed -n 's/^ Version: //p' "$work/info")"
changelog_version="$(zcat "$work/root/usr/share/doc/quorvanta/changelog.gz" | sed -n '1s/^quorvanta (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] || fail "the changelog's last version $changelog_version is not the package's $version"
dpkg-deb --ctrl-tarfile "$package" | tar -t | grep -E 'postinst|postrm|preinst|prerm|triggers' \
    && fail "the package has maintainer scripts (above): a private library needs no ldconfig"

# Fortified calls are judged by lintian below, which knows which functions have a fortified form.
echo "hardening and reproducibility of the binaries"
for binary in "$work/root/usr/bin/quorvanta" "$work/root/${library#./}"; do
    name="$(basename "$binary")"
    readelf -d "$binary" | grep -Eq 'BIND_NOW|Flags:.* NOW\b' || fail "$name is not linked with -z now"
    readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "$name has no read-only relocations"
    readelf -hW "$binary" | grep -q 'Type:.*DYN' || fail "$name is not position independent"
    ! readelf -d "$binary" | grep -F 'libQt6Designer' || fail "$name links Qt Designer's library"
    # Text of the C library's kind and of Qt's (UTF-16).
    strings -a -e S "$binary" > "$work/strings"
    strings -a -e l "$binary" >> "$work/strings"
    for folder in "$(realpath "$build")" "$(realpath "$source_dir")"; do
        ! grep -Fq "$folder" "$work/strings" || fail "$name names the folder $folder"
    done
done

echo "lintian"
# Information tags are shown too, so that those on hardening count.
lintian --display-info --tag-display-limit 0 "$package" > "$work/lintian" 2>&1 || true
cat "$work/lintian"
! grep -E '^[EW]: |^I: [^:]+: hardening-' "$work/lintian" || fail "lintian has findings (above)"
