#!/usr/bin/env bash
# The level check against small trees, one include each: a lower folder naming a higher one, the
# library's two branches naming each other and a library or application folder without a level
# must fail; the ordinary downward includes must pass.
set -u
check="$1"
failures=0
# <including file> <included file> <expected: pass or the start of the failure line>
while read -r file included expected; do
    tree=$(mktemp -d)
    mkdir -p "$tree/platform" "$tree/Tessarine" "$tree/library" "$tree/application" "$tree/$(dirname "$file")" \
        "$tree/$(dirname "$included")"
    printf '#include "%s"\n' "$included" > "$tree/$file"
    : > "$tree/$included"
    output=$(bash "$check" "$tree")
    status=$?
    rm -rf "$tree"
    if [ "$expected" = pass ]; then
        [ $status -eq 0 ] && continue
    elif [ $status -ne 0 ] && grep -q "^$expected" <<<"$output"; then
        continue
    fi
    echo "FAIL: $file including $included: expected $expected, got status $status: $output"
    failures=$((failures + 1))
done <<'CASES'
library/panels/A.h          library/controls/B.h        pass
library/filters/A.h         library/panels/B.h          pass
library/effects/A.h         library/frames/B.h          pass
library/help/A.h            library/subtitles/B.h       pass
application/A.h             library/help/B.h            pass
library/controls/A.h        library/panels/B.h          level violation
library/resources/A.h       library/foundation/B.h      level violation
library/resources/A.h       application/B.h             level violation
library/frames/A.h          library/effects/B.h         level violation
library/effects/A.h         library/help/B.h            branch violation
library/help/A.h            library/filters/B.h         branch violation
library/movies/A.cpp        library/compositing/B.h     branch violation
library/rooms/A.h           library/resources/B.h       unlisted folder
application/holders/A.h     application/package/B.h     pass
application/export/A.cpp    application/windows/B.h     pass
application/A.cpp           application/export/B.h      pass
application/package/A.h     application/holders/B.h     level violation
application/holders/A.cpp   application/windows/B.h     level violation
application/windows/A.cpp   application/export/B.h      level violation
application/export/A.cpp    application/A.h             level violation
application/rooms/A.h       application/package/B.h     unlisted folder
CASES
[ $failures -eq 0 ] && echo "every case as expected"
exit $(( failures > 0 ))
