#!/bin/sh
# The files a user gets (the executable, its modules, the USB library) carry no
# debug information: it lives in NAME.debug beside each in the build, which the
# file names in its .gnu_debuglink, so that a debugger still finds it. Without
# it each file and every stand-alone executable would be ten times its size.
# Usage: run_shipped_size_check.sh BIN_FOLDER MAKE_EXECUTABLE PROGRAM.bas
# (MAKE_EXECUTABLE makes a stand-alone executable as File > Create EXE does.)
set -eu
bin=$1
make_executable=$2
program=$3
limit=$((4 * 1024 * 1024))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
    echo "$*"
    status=1
}
# Exact section names: .debug_info, not .debug_info.dwo or the like.
has_section() { readelf -S -W "$1" 2>/dev/null | awk -v name="$2" '$2 == name || $3 == name { found = 1 } END { exit !found }'; }

for file in quorvatine libqv_window.so libqv_audio.so libqv_network.so libqv_media.so libqelm.so; do
    path=$bin/$file
    [ -f "$path" ] || { fail "not built: $path"; continue; }
    size=$(stat -c %s "$path")
    [ "$size" -lt "$limit" ] || fail "$file is $size bytes, not under $limit"
    if has_section "$path" .debug_info; then fail "$file carries its debug information"; fi
    has_section "$path" .gnu_debuglink || fail "$file names no file of debug information"
    # readelf follows the link and checks the debug file's checksum.
    readelf --debug-dump=links "$path" 2>&1 | grep -q "Found separate debug info file" ||
        fail "$file: its debug information is not found through its link"
    if [ -f "$path.debug" ] && ! has_section "$path.debug" .debug_info; then
        fail "$file.debug holds no debug information"
    fi
done

# A stand-alone executable is a copy of the executable with the program behind
# it, and still runs it.
"$make_executable" "$bin/quorvatine" "$scratch/hello.Exe" "$program" || fail "no executable made from $program"
if [ -f "$scratch/hello.Exe" ]; then
    size=$(stat -c %s "$scratch/hello.Exe")
    [ "$size" -lt "$limit" ] || fail "the executable made from $program is $size bytes, not under $limit"
    expected=$("$bin/quorvatine" --headless "$program") || fail "$program failed"
    output=$("$scratch/hello.Exe" --headless) || fail "the executable made from $program failed"
    [ "$output" = "$expected" ] || fail "the executable made from $program printed: $output"
fi
[ $status -eq 0 ] && echo ok
exit $status
