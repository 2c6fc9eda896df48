#!/usr/bin/env bash
# Fails when a source file includes a header of a higher level than its own, or of the other
# branch of the library:
#   0 platform/foundation  1 platform/{gpu,imaging,animation,scene}  2 platform/appkit
#   2.5 platform/controls (above appkit)  3 Tessarine
#   4 library, from the lowest folder up: 4.0 resources  4.1 foundation  4.2 interface  4.3 views
#     4.4 controls  4.5 browsers  4.6 panels; then two branches that do not use each other:
#     4.7 filters  4.75 compositing  4.8 frames  4.9 effects, and 4.7 subtitles  4.8 movies  4.9 help
#     4.95 websearch
#   5 application, from the lowest folder up: 5.1 package  5.2 scene  5.3 editing  5.4 holders
#     5.5 windows  5.6 export, and the program's start at the top of application/ (5.9)
# Levels are counted in hundredths so that a module can sit between two. A folder of library/ or
# application/ that is not listed here fails, so that a new one is given its place.
set -u
root="$1"
# Sets level and branch; the branch is empty for everything but the library's two branches.
level_of() {
    case "$1" in
        platform/foundation/*) level=0 branch='' ;;
        platform/gpu/*|platform/imaging/*|platform/animation/*|platform/scene/*) level=100 branch='' ;;
        platform/appkit/*) level=200 branch='' ;;
        platform/controls/*) level=250 branch='' ;;
        Tessarine/*) level=300 branch='' ;;
        library/resources/*) level=400 branch='' ;;
        library/foundation/*) level=410 branch='' ;;
        library/interface/*) level=420 branch='' ;;
        library/views/*) level=430 branch='' ;;
        library/controls/*) level=440 branch='' ;;
        library/browsers/*) level=450 branch='' ;;
        library/panels/*) level=460 branch='' ;;
        library/filters/*) level=470 branch=effects ;;
        library/compositing/*) level=475 branch=effects ;;
        library/frames/*) level=480 branch=effects ;;
        library/effects/*) level=490 branch=effects ;;
        library/subtitles/*) level=470 branch=help ;;
        library/movies/*) level=480 branch=help ;;
        library/help/*) level=490 branch=help ;;
        library/websearch/*) level=495 branch=help ;;
        library/*) level=unlisted branch='' ;;
        application/package/*) level=510 branch='' ;;
        application/scene/*) level=520 branch='' ;;
        application/editing/*) level=530 branch='' ;;
        application/holders/*) level=540 branch='' ;;
        application/windows/*) level=550 branch='' ;;
        application/export/*) level=560 branch='' ;;
        application/*/*) level=unlisted branch='' ;;
        application/*) level=590 branch='' ;;
        *) level=-1 branch='' ;;
    esac
}
status=0
cd "$root" || exit 2
# One line "file<TAB>" for every file and "file<TAB>included" per quoted include, sorted so that
# a file's lines come together, read in one pass: a process per file made the check take minutes
# on a busy machine.
while IFS=$'\t' read -r file included; do
    if [ "$file" != "${checked:-}" ]; then
        checked=$file
        level_of "$file"
        own=$level own_branch=$branch
        if [ "$own" = unlisted ]; then
            echo "unlisted folder: $file (give its folder a level in $0)"
            status=1
        fi
    fi
    [ -z "$included" ] || [ "$own" = unlisted ] && continue
    level_of "$included"
    other=$level other_branch=$branch
    [ "$other" = unlisted ] && continue
    if [ "$other" -gt "$own" ]; then
        echo "level violation: $file (level $own) includes $included (level $other)"
        status=1
    elif [ -n "$own_branch" ] && [ -n "$other_branch" ] && [ "$own_branch" != "$other_branch" ]; then
        echo "branch violation: $file ($own_branch) includes $included ($other_branch)"
        status=1
    fi
done < <({ find platform Tessarine library application \( -name '*.h' -o -name '*.cpp' \) -printf '%p\t\n'
          find platform Tessarine library application \( -name '*.h' -o -name '*.cpp' \) -print0 |
              xargs -0 -r awk '/^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
                                   split($0, quoted, "\""); print FILENAME "\t" quoted[2] }'
        } | LC_ALL=C sort)
if [ $status -eq 0 ]; then echo "levels respected"; fi
exit $status
