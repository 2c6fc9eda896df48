# Sourced by the tests that run the program on a session bus of their own.
# remove_work_folder FOLDER: removes the test's folder, after unmounting what a portal the test's
# bus started can still have mounted in the runtime folder inside it.
remove_work_folder() {
    local folder="$1" mount
    awk -v folder="$folder/" 'index($2, folder) == 1 { print $2 }' /proc/mounts | while read -r mount; do
        fusermount3 -uz "$mount" 2>/dev/null || true
    done
    rm -rf "$folder" 2>/dev/null || true
}
