#!/bin/bash
# Runs a test program under a window manager, as a person's desktop has one: the manager decides
# which window has the keyboard and adds the frames and title bars. Run inside an X server:
#
#   xvfb-run -a with_window_manager.sh PROGRAM [ARGUMENTS...]
#
# Ends with the program's status, or 77 (skipped) when openbox or xprop is not installed.
set -u
for tool in openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/packages.txt lists it)"
        exit 77
    fi
done
log=$(mktemp)
openbox_pid=
cleanup() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    rm -f "$log"
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/window_manager.sh"
start_window_manager "$log" || exit 1
# Tells the tests that a window manager hands the keyboard back as windows close.
export QUORVANTA_WINDOW_MANAGER=openbox
"$@"
