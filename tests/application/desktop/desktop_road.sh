#!/bin/bash
# The program as a person meets it on a desktop: a real X server (Xvfb) with a window manager
# (openbox), real key presses (xdotool), the clipboard filled by another program (xclip) and the
# desktop's appearance given by the settings portal (xdg-desktop-portal with its GTK back end,
# which reads the GNOME colour-scheme setting). Run once for each screen size:
#
#   desktop_road.sh PROGRAM DATA_FOLDER SCREENSHOT_FOLDER
#
# It checks: the document window lies on the screen; a photo pasted from the clipboard (image
# data, then a copied file) lands as a new holder and then in the selected holder; the window
# turns dark and light again as the desktop's setting changes; a double click on a template
# opens it and closes the chooser; Quit's question stands over
# its window; Ctrl+Q ends the program with status 0 and leaves none of its temporary folders;
# stderr has no painter warning. The window is photographed at each size in both looks.
# Every wait is on a condition (a window, a title, the clipboard's types), bounded in time.
set -u

program=$(realpath "$1")
data=$(realpath "$2")
shots=$(realpath -m "$3")

for tool in xvfb-run openbox xdotool xclip dbus-daemon gsettings python3 import; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/packages.txt lists it)"
        exit 77
    fi
done
if [ ! -x /usr/libexec/xdg-desktop-portal ] || [ ! -x /usr/libexec/xdg-desktop-portal-gtk ]; then
    echo "SKIPPED: xdg-desktop-portal and xdg-desktop-portal-gtk are not installed"
    exit 77
fi

if [ "${1:-}" != --inner ] && [ -z "${DESKTOP_ROAD_INNER:-}" ]; then
    status=0
    for size in 1280x800 1920x1200; do
        echo "== screen $size"
        DESKTOP_ROAD_INNER=$size xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "$0" "$program" "$data" "$shots" || status=1
    done
    exit $status
fi

size=$DESKTOP_ROAD_INNER
mkdir -p "$shots"
screen_width=${size%x*}
screen_height=${size#*x}
work=$(mktemp -d)
failures=0
fail() {
    echo "FAILED ($size): $*"
    failures=$((failures + 1))
}

# A person of our own: home, settings, temporary and runtime folders inside the work folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$TMPDIR" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Quorvanta"
chmod 700 "$XDG_RUNTIME_DIR"
# A person who has seen the tips: a launch without a document shows the chooser alone.
cat > "$XDG_CONFIG_HOME/Quorvanta/Quorvanta.plist" <<'DEFAULTS'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>ShowTipsAtLaunch</key><false/></dict></plist>
DEFAULTS
export QT_QPA_PLATFORM=xcb GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 GTK_A11Y=none
unset QT_QPA_PLATFORMTHEME

# The session bus; the portal and its GTK back end start on demand from it.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
bus_pid=$(echo "$bus" | sed -n 2p)
gsettings set org.gnome.desktop.interface color-scheme default

openbox_pid=
program_pid=
clipboard_pid=
. "$(dirname "${BASH_SOURCE[0]}")/../../support/remove_work_folder.sh"
cleanup() {
    kill "$program_pid" "$openbox_pid" $clipboard_pid 2>/dev/null
    kill "$bus_pid" 2>/dev/null
    remove_work_folder "$work"
}
trap cleanup EXIT
# The window manager up before any window is opened.
. "$(dirname "${BASH_SOURCE[0]}")/../../support/window_manager.sh"
start_window_manager "$work/openbox.log" || exit 1

# The ids of the visible windows whose title matches PATTERN. xdotool ends at the first X error,
# which a window closing while it reads the titles gives, so an empty answer is asked again.
windows_titled() {
    local found
    for _ in 1 2 3; do
        found=$(timeout 10 xdotool search --onlyvisible --name "$1" 2>/dev/null)
        [ -n "$found" ] && break
    done
    echo "$found"
}
# Waits up to SECONDS for a visible window whose title matches PATTERN and prints its id.
window_titled() {
    local deadline=$((SECONDS + $2)) found
    while :; do
        found=$(windows_titled "$1" | head -1)
        if [ -n "$found" ] || [ "$SECONDS" -ge "$deadline" ]; then
            echo "$found"
            return
        fi
        sleep 0.2
    done
}
# Waits up to SECONDS until no visible window's title matches PATTERN.
until_no_window_titled() {
    local deadline=$((SECONDS + $2))
    while [ -n "$(windows_titled "$1")" ]; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}
# Brings WINDOW to the front and types KEYS into it.
keys_to() {
    local target="$1"
    shift
    if ! kill -0 "$openbox_pid" 2>/dev/null; then
        fail "the window manager has ended ($(tr '\n' ' ' <"$work/openbox.log")), so no window can be brought forward for the keys $*"
        return
    fi
    timeout 30 xdotool windowactivate --sync "$target" key --clearmodifiers "$@" \
        || fail "window $target could not be brought forward for the keys $*"
}
# Another program holds TYPE with the contents of FILE on the clipboard. The previous holder is
# ended first, and the clipboard is filled once it offers TYPE: xclip leaves before its copy in
# the background has become the owner.
fill_clipboard() {
    if [ -n "$clipboard_pid" ]; then
        kill "$clipboard_pid" 2>/dev/null
        wait "$clipboard_pid" 2>/dev/null
    fi
    xclip -quiet -selection clipboard -t "$1" -i "$2" >/dev/null 2>&1 &
    clipboard_pid=$!
    for _ in $(seq 100); do
        timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1" && return 0
        sleep 0.1
    done
    fail "the clipboard never offered $1"
}

# A document of the person's, copied from a template.
document=$work/home/Trip.Quorvanta
cp -r "$data/../../../resources/Blank - Classical.Quorvanta" "$document"
cp "$data/camera-focal-and-model.jpg" "$work/home/holiday.jpg"
convert -size 40x30 xc:green "$work/green.png"

"$program" "$document" >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
window=$(window_titled '^Trip' 120)
if [ -z "$window" ]; then
    fail "the document window never appeared"
    cat "$work/stderr"
    exit 1
fi
sleep 2

# The window, frame and title bar included, lies on the screen.
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT on ${screen_width}x$screen_height"
[ "$X" -ge 0 ] && [ "$Y" -ge 1 ] && [ $((X + WIDTH)) -le "$screen_width" ] && [ $((Y + HEIGHT)) -le "$screen_height" ] \
    || fail "the window runs off the screen: $X,$Y ${WIDTH}x$HEIGHT"

holders() {
    python3 - "$document/Description.plist" <<'PY'
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
print(len(d.get('Placeholders', [])))
for p in d.get('Placeholders', []):
    print(p.get('displayName', p.get('image.displayName', '')), p.get('image.name', ''))
PY
}
# An edit is seen in the title's mark; a save is done when the mark goes.
edited() {
    [ -n "$(window_titled '^Trip\*$' 30)" ] || fail "$1 did not edit the document"
}
save() {
    keys_to "$window" ctrl+s
    [ -n "$(window_titled '^Trip$' 60)" ] || fail "the document was not saved"
}
before=$(holders | head -1)

# Image data copied by another program: a new holder.
fill_clipboard image/png "$work/green.png"
keys_to "$window" ctrl+v
edited "pasting image data"
save
after=$(holders | head -1)
[ "$after" = $((before + 1)) ] || fail "pasted image data made no new holder ($before -> $after)"

# A file copied in a file manager: it goes into the new holder, which is selected.
printf 'file://%s\n' "$work/home/holiday.jpg" >"$work/copied-files"
fill_clipboard text/uri-list "$work/copied-files"
keys_to "$window" ctrl+v
edited "pasting a copied file"
save
holders | grep holiday >/dev/null || fail "the copied photo file is not in the selected holder: $(holders | tr '\n' ' ')"
[ "$(holders | head -1)" = "$after" ] || fail "the copied photo file made another holder"

# The desktop turns dark and light again; the window follows while it runs.
brightness() {
    import -window "$window" "$work/look.png" 2>/dev/null
    convert "$work/look.png" -colorspace Gray -format '%[fx:int(mean*100)]' info:
}
light=$(brightness)
import -window root "$shots/desktop-$size-light.png"
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
# The portal passes the change on and the window repaints: up to 30 seconds on a busy machine.
for _ in $(seq 60); do
    dark=$(brightness)
    [ "$dark" -lt $((light - 15)) ] && break
    sleep 0.5
done
import -window root "$shots/desktop-$size-dark.png"
echo "brightness light $light, dark $dark"
[ "$dark" -lt $((light - 15)) ] || fail "the window did not turn dark ($light -> $dark)"
gsettings set org.gnome.desktop.interface color-scheme prefer-light
for _ in $(seq 60); do
    again=$(brightness)
    [ "$again" -gt $((dark + 15)) ] && break
    sleep 0.5
done
[ "$again" -gt $((dark + 15)) ] || fail "the window did not turn light again ($dark -> $again)"

# Waits up to 30 seconds for the program to end by itself and expects status 0.
expect_end() {
    local what="$1"
    for _ in $(seq 300); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "$what did not end the program"
        kill -KILL "$program_pid"
        wait "$program_pid"
    else
        wait "$program_pid"
        code=$?
        [ "$code" = 0 ] || fail "the program ended with status $code after $what"
    fi
    leftovers=$(ls -d "$TMPDIR"/Quorvanta-* "$XDG_RUNTIME_DIR"/Quorvanta-* 2>/dev/null)
    [ -z "$leftovers" ] || fail "temporary folders left after $what: $leftovers"
}

# Quit with the key: the program ends by itself with status 0.
keys_to "$window" ctrl+q
expect_end "Ctrl+Q"
# A document that is not there: the alert's title stands whole in its title bar; then the chooser,
# and Ctrl+Q from the chooser ends the program too.
"$program" "$work/home/Gone.Quorvanta" >"$work/stdout" 2>>"$work/stderr" &
program_pid=$!
alert=$(window_titled '^Cannot open document' 120)
if [ -z "$alert" ]; then
    fail "no alert for a missing document"
else
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$alert")"
    import -window root "$shots/desktop-$size-alert.png"
    title_width=$(convert -font DejaVu-Sans-Bold -pointsize 13 label:'Cannot open document' -format '%w' info: 2>/dev/null || echo 200)
    [ "$WIDTH" -ge $((title_width + 150)) ] || fail "the alert is too narrow for its title: $WIDTH"
    keys_to "$alert" Return
    chooser=$(window_titled '^Choose a Template$' 60)
    [ -n "$chooser" ] || fail "no chooser after the alert"
    sleep 1
    import -window root "$shots/desktop-$size-chooser.png"
    keys_to "$chooser" ctrl+q
    expect_end "Ctrl+Q in the chooser"
fi

# A new document from the chooser, edited and never saved: Quit asks once whether to save it, and
# the program ends after the answer "Don't Save".
"$program" >"$work/stdout" 2>>"$work/stderr" &
program_pid=$!
chooser=$(window_titled '^Choose a Template$' 120)
if [ -z "$chooser" ]; then
    fail "no chooser at a launch without a document"
else
    sleep 1
    # A double click on the first template, "Blank Classical".
    left=$(xwininfo -id "$chooser" | sed -n 's/.*Absolute upper-left X: *//p')
    top=$(xwininfo -id "$chooser" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool mousemove $((left + 95)) $((top + 128)) click --repeat 2 --delay 80 1
    untitled=$(window_titled '^Untitled' 60)
    if [ -z "$untitled" ]; then
        fail "a double click on a template opened no new document"
        import -window root "$shots/desktop-$size-no-new-document.png"
        kill "$program_pid"
    else
        until_no_window_titled '^Choose a Template$' 30 || fail "the chooser stayed open after opening a template"
        fill_clipboard image/png "$work/green.png"
        keys_to "$untitled" ctrl+v
        [ -n "$(window_titled '^Untitled\*' 30)" ] || fail "the paste did not edit the new document"
        keys_to "$untitled" ctrl+q
        question=$(window_titled '^Do you want to save' 30)
        if [ -z "$question" ]; then
            fail "Quit did not ask about the unsaved document"
            kill "$program_pid"
        else
            sleep 1
            import -window root "$shots/desktop-$size-quit-question.png"
            # The question stands over its window, centred on it, not in the screen's corner.
            eval "$(xdotool getwindowgeometry --shell "$question")"
            question_centre=$((X + WIDTH / 2))
            question_top=$Y
            eval "$(xdotool getwindowgeometry --shell "$untitled")"
            [ $((question_centre - X - WIDTH / 2)) -le 20 ] && [ $((X + WIDTH / 2 - question_centre)) -le 20 ] \
                && [ "$question_top" -ge "$Y" ] || fail "the question is not over its window"
            # From the default button (Save) over Cancel to Don't Save.
            keys_to "$question" Tab Tab space
            until_no_window_titled '^Do you want to save' 30 || fail "the question stayed after its answer"
            sleep 1
            asked=$(windows_titled '^Do you want to save' | grep -c .)
            kill -0 "$program_pid" 2>/dev/null && [ "$asked" -gt 0 ] && fail "Quit asked a second time"
        fi
        expect_end "Quit with an unsaved new document"
    fi
fi

# The session ends (a logout sends SIGTERM once): the program ends without a question within the
# time a session waits, the edit made just before is kept in the document, and its temporary
# folder goes.
"$program" "$document" >"$work/stdout" 2>>"$work/stderr" &
program_pid=$!
window=$(window_titled '^Trip' 120)
if [ -z "$window" ]; then
    fail "the document window did not open again"
else
    sleep 1
    before=$(holders | head -1)
    fill_clipboard image/png "$work/green.png"
    keys_to "$window" ctrl+v
    edited "pasting before the session's end"
    kill -TERM "$program_pid"
    expect_end "SIGTERM"
    [ "$(holders | head -1)" = $((before + 1)) ] || fail "the edit made before SIGTERM was not kept ($before -> $(holders | head -1))"
fi

if grep -q "QPainter::begin" "$work/stderr"; then
    fail "painter warnings: $(grep -c 'QPainter::begin' "$work/stderr")"
fi
if [ "$failures" -gt 0 ]; then
    echo "--- stderr of the program"
    tail -40 "$work/stderr"
    exit 1
fi
echo "desktop road at $size passed"
