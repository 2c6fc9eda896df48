#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install` does, moves the tree elsewhere
# and starts the installed program: offscreen to its chooser, then in the X server this runs in
# (xvfb-run) with the chooser's window and the installed icon, with a document given on its
# command line, and with a document's description opened as a file manager opens it (gio open,
# through the installed desktop entry and MIME types).
set -euo pipefail
build="$1"
work="$(mktemp -d)"
program_pid=""
stop_program() {
    if [ -n "$program_pid" ]; then
        kill -TERM "$program_pid" 2>/dev/null || true
        program_pid=""
    fi
}
trap 'stop_program; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installing" > "$work/install.log"
# Moved after installing: everything the program finds, it finds from its own folder.
prefix="$work/moved"
mv "$work/installing" "$prefix"
program="$prefix/bin/Quorvanta"
library="$(find "$prefix" -name 'libTessarine.so*' -type f | head -1)"
for path in "$program" "$library" \
            "$prefix/share/quorvanta/resources/Effects.plist" \
            "$prefix/share/quorvanta/resources/Blank - Classical.Quorvanta/Description.plist" \
            "$prefix/share/quorvanta/resources/interfaces/LMTemplateWindowController.ui" \
            "$prefix/share/quorvanta/Tessarine/resources/LinePatternCatalog.plist" \
            "$prefix/share/applications/org.quorvanta.quorvanta.desktop" \
            "$prefix/share/metainfo/org.quorvanta.quorvanta.metainfo.xml" \
            "$prefix/share/mime/packages/org.quorvanta.quorvanta.xml" \
            "$prefix/share/icons/hicolor/48x48/apps/org.quorvanta.quorvanta.png" \
            "$prefix/share/icons/hicolor/scalable/apps/org.quorvanta.quorvanta.svg"; do
    [ -e "$path" ] || fail "not installed: ${path#"$prefix"/}"
done
echo "installed: ${program#"$prefix"/}, ${library#"$prefix"/}, share/quorvanta/resources"
case "$library" in "$prefix"/lib*/quorvanta/*) ;; *) fail "the library is not in lib/quorvanta: $library" ;; esac
loaded="$(ldd "$program" | sed -n 's/.*libTessarine\.so => \([^ ]*\) .*/\1/p')"
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$library")" ] \
    || fail "the installed program does not load its own library: $(ldd "$program" | grep Tessarine)"
appstreamcli validate-tree --no-net --no-color "$prefix" || fail "the installed tree does not validate"

# A fresh home for each run of the program.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Quorvanta" && chmod 700 "$XDG_RUNTIME_DIR"
# Tips at launch turned off, as a person may: a launch without documents then shows the chooser.
cat > "$XDG_CONFIG_HOME/Quorvanta/Quorvanta.plist" <<'DEFAULTS'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>ShowTipsAtLaunch</key><false/></dict></plist>
DEFAULTS

# The program arranges to catch SIGTERM once its first window is up.
wait_until_started() {
    local pid="$1" deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
        local caught
        caught="$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null || true)"
        if [ -n "$caught" ] && (( (16#$caught >> 14) & 1 )); then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
# Ends the program started last as a session's end does, and expects a clean exit; shows what it
# wrote to its log (the second argument) when it did not end cleanly.
quit_program() {
    local pid="$program_pid" log="$1" status=0
    kill -TERM "$pid"
    program_pid=""
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$log" >&2; fail "the program ended with $status"; }
}
# Ends a program showing a document as a session's end does: one request, and the program is
# gone within the time a session waits.
end_program() {
    local pid="$1"
    kill -TERM "$pid"
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the program $pid did not end after one SIGTERM"
}
# The program's own warnings, such as a resource folder it cannot find, fail the run.
expect_no_warnings() {
    if grep -E '^(Warning|Error): ' "$1"; then
        fail "the installed program warned (above)"
    fi
}

echo "offscreen: the chooser"
QT_QPA_PLATFORM=offscreen "$program" 2> "$work/offscreen.log" &
program_pid=$!
wait_until_started "$program_pid" || { cat "$work/offscreen.log"; fail "the program did not start offscreen"; }
quit_program "$work/offscreen.log"
expect_no_warnings "$work/offscreen.log"

export QT_QPA_PLATFORM=xcb XDG_DATA_DIRS="$prefix/share:/usr/share"
wait_for_window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1; }

echo "X: the chooser with the program's icon"
"$program" 2> "$work/chooser.log" &
program_pid=$!
window="$(wait_for_window '^Choose a Template$')" || fail "no chooser window"
xprop -id "$window" WM_CLASS | grep -F '"Quorvanta"' > /dev/null || fail "WM_CLASS is not the desktop entry's"
xprop -id "$window" _NET_WM_ICON | grep -F 'CARDINAL' > /dev/null || fail "the window has no icon"
quit_program "$work/chooser.log"
expect_no_warnings "$work/chooser.log"

echo "X: a document given on the command line"
cp -r "$prefix/share/quorvanta/resources/Blank - Classical.Quorvanta" "$work/Trip.Quorvanta"
"$program" "$work/Trip.Quorvanta" 2> "$work/document.log" &
program_pid=$!
wait_for_window '^Trip' > /dev/null || fail "the document's window did not open"
if xdotool search --onlyvisible --name '^Choose a Template$' > /dev/null; then
    fail "the chooser opened beside the document"
fi
quit_program "$work/document.log"
expect_no_warnings "$work/document.log"

echo "X: the document's description opened as a file manager opens it"
# What the triggers of shared-mime-info and desktop-file-utils do after the package installs.
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
PATH="$prefix/bin:$PATH" gio open "$work/Trip.Quorvanta/Description.plist"
window="$(wait_for_window '^Trip')" || fail "gio open did not open the document"
program_pid="$(xdotool getwindowpid "$window")"
[ "$(readlink "/proc/$program_pid/exe")" = "$program" ] || fail "another program opened the document"
end_program "$program_pid"
program_pid=""
echo "the installed program runs"
