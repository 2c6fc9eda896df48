#!/usr/bin/env bash
# Fails when a source file includes a header of a higher level than its own:
#   0 platform/foundation  1 platform/{gpu,imaging,animation,scene}  2 platform/appkit
#   2.5 platform/controls (above appkit)  3 Tessarine  4 library  5 application
# Levels are counted in tenths so that a module can sit between two.
set -u
root="$1"
level_of() {
    case "$1" in
        platform/foundation/*) echo 0 ;;
        platform/gpu/*|platform/imaging/*|platform/animation/*|platform/scene/*) echo 10 ;;
        platform/appkit/*) echo 20 ;;
        platform/controls/*) echo 25 ;;
        Tessarine/*) echo 30 ;;
        library/*) echo 40 ;;
        application/*) echo 50 ;;
        *) echo -1 ;;
    esac
}
status=0
cd "$root" || exit 2
while IFS= read -r file; do
    own=$(level_of "$file")
    while IFS= read -r included; do
        other=$(level_of "$included")
        if [ "$other" -gt "$own" ]; then
            echo "level violation: $file (level $own) includes $included (level $other)"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform Tessarine library application -name '*.h' -o -name '*.cpp' | sort)
if [ $status -eq 0 ]; then echo "levels respected"; fi
exit $status
