#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install` does, moves the tree elsewhere
# and starts the installed program: its command line without a display (help, version) and with
# an option it does not know; offscreen to its chooser; then in the X server this runs in
# (xvfb-run) with the chooser's window and the installed icon, with a document given on its
# command line and a second start handing its document to the running program, and with a
# document's description opened as a file manager opens it (gio open, through the installed
# desktop entry and MIME types), once to start the program and once more while it runs. The
# program runs on a session bus of this test's own.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
program_pid=""
bus_pid=""
stop_program() {
    if [ -n "$program_pid" ]; then
        kill -TERM "$program_pid" 2>/dev/null || true
        program_pid=""
    fi
}
. "$(dirname "${BASH_SOURCE[0]}")/../support/remove_work_folder.sh"
# A run that ends early says how: a failed command (set -e) or a signal from outside.
report_end() {
    local status="$1"
    [ "$status" -eq 0 ] || echo "installed_program_test: ended with status $status" >&2
}
trap 'report_end $?; stop_program; [ -z "$bus_pid" ] || kill "$bus_pid"; remove_work_folder "$work"' EXIT
for signal in TERM INT HUP; do
    trap "echo \"installed_program_test: received SIG$signal\" >&2; exit 143" "$signal"
done
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installing" > "$work/install.log"
# Moved after installing: everything the program finds, it finds from its own folder.
prefix="$work/moved"
mv "$work/installing" "$prefix"
program="$prefix/bin/quorvanta"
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

# A session bus of the test's own: the name that makes the program one per session lives there,
# apart from other tests' programs and the person's.
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="${bus%%$'\n'*}"
bus_pid="${bus##*$'\n'}"

echo "the command line: help and version without a display"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
for option in --help -h; do
    output="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$option")" \
        || fail "$option ended with $?"
    grep -q '^Usage: .*quorvanta \[options\] \[documents\.\.\.\]$' <<<"$output" || fail "$option shows no usage: $output"
    grep -q -- '--version' <<<"$output" || fail "$option does not show the options: $output"
done
output="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version)" || fail "--version ended with $?"
[ "$output" = "Quorvanta $version" ] || fail "--version shows \"$output\", not the version $version"

echo "the command line: an option the program does not know"
status=0
"$program" --no-such-option > "$work/unknown.out" 2> "$work/unknown.err" || status=$?
[ "$status" -eq 2 ] || { cat "$work/unknown.err"; fail "an unknown option ended with $status, not 2"; }
grep -q "Unknown option 'no-such-option'" "$work/unknown.err" || fail "no clear error: $(cat "$work/unknown.err")"
grep -q "^Try 'quorvanta --help' for the options\.$" "$work/unknown.err" \
    || fail "the error does not name the command: $(cat "$work/unknown.err")"
[ ! -s "$work/unknown.out" ] || fail "an unknown option wrote to standard output: $(cat "$work/unknown.out")"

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

# Every visible window showing one of the documents belongs to the process given.
expect_windows_of() {
    local pid="$1" window
    for window in $(xdotool search --onlyvisible --name '^(Trip|Second|Third)'); do
        [ "$(xdotool getwindowpid "$window")" = "$pid" ] || fail "a document's window belongs to another process"
    done
}
expect_no_chooser() {
    if xdotool search --onlyvisible --name '^Choose a Template$' > /dev/null; then
        fail "the chooser opened beside the documents"
    fi
}

echo "X: a document given on the command line, and a second start handing its document over"
for name in Trip Second Third; do
    cp -r "$prefix/share/quorvanta/resources/Blank - Classical.Quorvanta" "$work/$name.Quorvanta"
done
"$program" "$work/Trip.Quorvanta" 2> "$work/document.log" &
program_pid=$!
wait_for_window '^Trip' > /dev/null || fail "the document's window did not open"
expect_no_chooser
# The second start ends as soon as the running program has the document (bounded only against
# a start that keeps running by itself).
status=0
timeout 300 "$program" "$work/Second.Quorvanta" 2> "$work/second.log" || status=$?
[ "$status" -eq 0 ] || { cat "$work/second.log"; fail "the second start ended with $status"; }
expect_no_warnings "$work/second.log"
wait_for_window '^Second' > /dev/null || fail "the handed-over document's window did not open"
expect_windows_of "$program_pid"
[ "$(xdotool search --onlyvisible --name '^(Trip|Second)' | wc -l)" -eq 2 ] || fail "not two document windows"
# A start without documents only brings the running program forward.
timeout 300 "$program" 2> "$work/third.log" || fail "a start without documents ended with $?"
expect_no_chooser
# Qt Designer's plugins (the web engine's, Qt Quick's) are there to be loaded, and are not.
find /usr/lib -path '*/qt6/plugins/designer/libqwebengineview.so' | grep -q . \
    || fail "Qt Designer's web engine plugin is not installed: the check of the loaded libraries would prove nothing"
if grep -E 'libQt6(WebEngine|Quick|Qml)' "/proc/$program_pid/maps" | awk '{ print $6 }' | sort -u | grep .; then
    fail "the program loaded the libraries above, which it does not use"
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
# Opened again from the file manager while the program runs: the same program shows it.
PATH="$prefix/bin:$PATH" gio open "$work/Third.Quorvanta/Description.plist"
wait_for_window '^Third' > /dev/null || fail "gio open did not open the second document"
expect_windows_of "$program_pid"
end_program "$program_pid"
program_pid=""
echo "the installed program runs"
