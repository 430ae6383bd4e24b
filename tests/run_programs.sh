#!/usr/bin/env bash
# Runs every PROGRAM.bas of a folder through the headless runner and compares
#   PROGRAM.out     the expected standard output (required)
#   PROGRAM.status  the expected exit status (0 when missing)
#   PROGRAM.err     the expected standard error (optional)
#   PROGRAM.in      standard input (optional; empty otherwise)
#   PROGRAM.args    more runner arguments, on one line (optional)
#   PROGRAM.env     environment settings NAME=value, one line (optional)
#   PROGRAM.ports   port numbers the program uses, on one line (optional): each
#                   is replaced by a port the system gives out as free, in a copy
#                   of the program, and back again in its output, so that runs
#                   side by side (or a fuzzer on the same machine) never collide
# With a third argument "fresh", each program runs as a copy in a new empty
# folder of its own (programs that make, list and delete files); "shared" runs
# them one after another in one copy of the whole folder, so that what they
# write never lands in the checkout. Names after it (without .bas) run only
# those programs of the folder, so that a long folder can run as several tests
# side by side.
# A failure prints a unified diff; the script fails when any program does.
set -u
binary=$1
folder=$2
fresh=${3:-}
shift $(($# < 3 ? $# : 3))
programs=()
if [ $# -gt 0 ]; then
    for name in "$@"; do programs+=("$folder/$name.bas"); done
else
    programs=("$folder"/*.bas)
fi
failed=0
count=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "$fresh" != fresh ]; then
    mkdir "$scratch/shared" && cp -r "$folder/." "$scratch/shared/" || exit 2
fi
for program in "${programs[@]}"; do
    if [ ! -e "$program" ]; then
        [ $# -gt 0 ] && { echo "FAILED: no program $program"; failed=$((failed + 1)); }
        continue
    fi
    base=${program%.bas}
    name=${base##*/}
    count=$((count + 1))
    input=/dev/null
    [ -f "$base.in" ] && input="$base.in"
    expected_status=0
    [ -f "$base.status" ] && read -r expected_status < "$base.status"
    arguments=()
    [ -f "$base.args" ] && read -r -a arguments < "$base.args"
    settings=()
    [ -f "$base.env" ] && read -r -a settings < "$base.env"
    run="$scratch/shared/$name.bas"
    if [ "$fresh" = fresh ]; then
        rm -rf "$scratch/folder" && mkdir "$scratch/folder" && cp "$program" "$scratch/folder/" || exit 2
        # Files the programs include come along.
        if [ -d "$folder/lib" ]; then cp -r "$folder/lib" "$scratch/folder/" || exit 2; fi
        run="$scratch/folder/$name.bas"
    fi
    ports=()
    [ -f "$base.ports" ] && read -r -a ports < "$base.ports"
    if [ ${#ports[@]} -gt 0 ]; then
        mapfile -t free < <("$(dirname "$0")/free_ports.py" ${#ports[@]}) || exit 2
        to_free=() to_named=()
        for k in "${!ports[@]}"; do
            to_free+=(-e "s/\b${ports[$k]}\b/${free[$k]}/g")
            to_named+=(-e "s/\b${free[$k]}\b/${ports[$k]}/g")
        done
        mkdir -p "$scratch/ported" && sed "${to_free[@]}" "$run" > "$scratch/ported/$name.bas" || exit 2
        run="$scratch/ported/$name.bas"
    fi
    # Only a hang meets this bound: the slowest programs (texts of hundreds of
    # megabytes in the sanitized build) take a minute when the suites load the
    # machine.
    # Each program costs a few processes besides its own: no more are started
    # than it needs (a folder's test runs dozens of programs).
    launcher=(timeout 180)
    [ ${#settings[@]} -gt 0 ] && launcher=(env "${settings[@]}" timeout 180)
    "${launcher[@]}" "$binary" --headless "${arguments[@]}" "$run" < "$input" > "$scratch/out" 2> "$scratch/err"
    status=$?
    if [ ${#ports[@]} -gt 0 ]; then
        sed -i "${to_named[@]}" "$scratch/out" "$scratch/err"
    fi
    ok=1
    if ! diff -u --label "$name.out (expected)" --label "$name.out (actual)" "$base.out" "$scratch/out"; then
        ok=0
    fi
    if [ -f "$base.err" ] && ! diff -u --label "$name.err (expected)" --label "$name.err (actual)" "$base.err" "$scratch/err"; then
        ok=0
    fi
    if [ "$status" != "$expected_status" ]; then
        echo "$name: exit status $status, expected $expected_status"
        [ -s "$scratch/err" ] && sed 's/^/    stderr: /' "$scratch/err" | head -5
        ok=0
    fi
    if [ $ok = 0 ]; then
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
done
echo "$count programs, $failed failed"
[ $failed = 0 ]
