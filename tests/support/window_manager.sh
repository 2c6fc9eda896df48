# Sourced by the tests that run under a window manager (openbox) on an X server of their own.
# window_manager_up: whether a window manager has said it runs. Only a window id counts: before
# the manager has set the property, xprop answers "no such atom on any window", which holds the
# word too.
window_manager_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}
# start_window_manager LOG: starts openbox, its output into LOG, and waits until it is up (a
# loaded machine can take its time); one that ended without a word is started once more. Sets
# openbox_pid; fails when the manager never came up.
start_window_manager() {
    local log="$1" attempt
    for attempt in 1 2; do
        openbox --sm-disable >"$log" 2>&1 &
        openbox_pid=$!
        for _ in $(seq 600); do
            window_manager_up && break
            kill -0 "$openbox_pid" 2>/dev/null || break
            sleep 0.1
        done
        window_manager_up && break
        echo "the window manager did not start (attempt $attempt, $(kill -0 "$openbox_pid" 2>/dev/null && echo running || echo ended)):"
        cat "$log"
        kill "$openbox_pid" 2>/dev/null
        wait "$openbox_pid" 2>/dev/null
    done
    window_manager_up
}
