#!/usr/bin/env bash
# Runs every example program through the headless runner, each in a copy of
# the examples folder of its own, and fails when one ends with a nonzero
# status or writes to standard error. The copy runs by itself to its end
# (scripted_example.sh: no step delay, the user's part scripted, free ports).
# An example whose output is fixed has it in tests/examples/NAME.out, and
# fails when it prints anything else (a unified diff shows how).
# Usage: run_examples.sh QUORVATINE EXAMPLES_FOLDER [NAME...]
# (names without .bas run only those examples, so that they can run as
# several tests side by side).
set -u
binary=$1
folder=$2
shift 2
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
for program in "${programs[@]}"; do
    name=$(basename "$program" .bas)
    count=$((count + 1))
    work=$scratch/$name
    mkdir "$work" && cp "$folder"/*.bas "$work/" || exit 2
    "$(dirname "$0")/scripted_example.sh" "$program" "$work/$name.bas" || exit 2
    (cd "$work" && timeout 60 "$binary" --headless --max-statements 50000000 "$name.bas") \
        < /dev/null > "$scratch/out" 2> "$scratch/err"
    status=$?
    expected=$(dirname "$0")/examples/$name.out
    if [ "$status" != 0 ] || [ -s "$scratch/err" ]; then
        echo "FAILED: $name (exit status $status)"
        sed 's/^/    stderr: /' "$scratch/err" | head -5
        failed=$((failed + 1))
    elif [ -f "$expected" ] && ! diff -u "$expected" "$scratch/out" > "$scratch/diff"; then
        echo "FAILED: $name (its output differs)"
        sed 's/^/    /' "$scratch/diff"
        failed=$((failed + 1))
    fi
done
echo "$count examples, $failed failed"
[ $failed = 0 ]
