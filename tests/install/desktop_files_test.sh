#!/usr/bin/env bash
# The desktop entry, the software-centre description and the MIME types in desktop/ pass their
# validators, and the MIME types name what a file manager sees: a "*.Quorvanta" name is a
# document, and the "Description.plist" inside one is its description.
set -euo pipefail
source_dir="$1"
desktop="$source_dir/desktop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "desktop-file-validate"
report="$(desktop-file-validate "$desktop/org.quorvanta.quorvanta.desktop" 2>&1)" || fail "$report"
[ -z "$report" ] || fail "the desktop entry has findings: $report"

echo "appstreamcli validate"
report="$(appstreamcli validate --no-net --pedantic --no-color "$desktop/org.quorvanta.quorvanta.metainfo.xml" 2>&1)" \
    || fail "$report"
# Every finding, pedantic ones included, is a line "<letter>: <component>:<line>: <tag>".
! grep -Eq '^[EWIP]: ' <<<"$report" || fail "the metainfo file has findings: $report"
# What a software centre shows beside the description: the licence, the age rating and the
# releases, the last one this version; the command it offers is the one the desktop entry starts.
metainfo="$desktop/org.quorvanta.quorvanta.metainfo.xml"
version="$(sed -n 's/^project(Quorvanta VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
for element in '<project_license>' '<content_rating type="oars-1.1"' "<release version=\"$version\""; do
    grep -Fq "$element" "$metainfo" || fail "the metainfo file lacks $element"
done
command="$(sed -n 's/^Exec=\([^ ]*\) .*/\1/p' "$desktop/org.quorvanta.quorvanta.desktop")"
[ "$command" = quorvanta ] || fail "the desktop entry starts $command, not quorvanta"
grep -Fq "<binary>$command</binary>" "$metainfo" || fail "the metainfo file does not offer the command $command"

echo "update-mime-database"
mkdir -p "$work/share/mime/packages"
cp "$desktop/org.quorvanta.quorvanta.mime.xml" "$work/share/mime/packages/"
export XDG_DATA_DIRS="$work/share:/usr/share" XDG_DATA_HOME="$work/data-home"
report="$(update-mime-database "$work/share/mime" 2>&1)" || fail "$report"
[ -z "$report" ] || fail "the MIME file has findings: $report"

content_type() { gio info --attributes=standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
mkdir -p "$work/files/Trip.Quorvanta" "$work/files/Notes"
# With some content: GIO calls every empty file plain text.
for file in Loose.Quorvanta Trip.Quorvanta/Description.plist Notes/description.plist; do
    echo '<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict/></plist>' > "$work/files/$file"
done
while read -r name expected; do
    found="$(content_type "$work/files/$name")"
    echo "$name: $found"
    [ "$found" = "$expected" ] || fail "$name is $found, not $expected"
done <<'CASES'
Loose.Quorvanta application/x-quorvanta
Trip.Quorvanta/Description.plist application/x-quorvanta-description
Notes/description.plist application/xml
CASES
