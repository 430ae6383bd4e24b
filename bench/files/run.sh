#!/usr/bin/env bash
# Times the file benchmarks headless, each against its target (start-up of the
# runner included): 1,000,000 filewriteb calls and reading them back with
# filereadb (1.5 s each), buffprintb appending 1,000,000 integers (1 s), and
# filecopy of a 100 MB file (1 s). Beside the time, the peak resident memory
# of each run (GNU time, Debian package "time"): the copy streams, so it stays
# near the runner's own start-up size, not the file's. Last, filecopy of a
# 1.2 GB file onto one of 1.2 GB with a second name, under --max-memory 64: the
# target is changed in place and its old bytes are kept aside on the disk to
# be put back on failure, so this copy too stays under 64 MiB (65536 KiB; the
# time is only shown: it writes 2.4 GB and reads 2.4 GB).
# Usage: bench/files/run.sh   (BINARY=path times another build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(cd "$here/../.." && realpath "${BINARY:-build/bin/quorvatine}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here"/*.bas "$scratch/"
head -c 100000000 /dev/urandom > "$scratch/big.bin"
head -c 1200000000 /dev/zero > "$scratch/large.bin"
head -c 1200000000 /dev/zero | tr '\0' o > "$scratch/linked.bin"
ln "$scratch/linked.bin" "$scratch/second.bin"
peak() { if [ -x /usr/bin/time ]; then /usr/bin/time -f %M -o "$scratch/peak" "$@"; else "$@"; echo - > "$scratch/peak"; fi; }
printf '%-18s %10s %10s %10s\n' program seconds target 'peak KiB'
for entry in filewriteb:1.5 filereadb:1.5 buffprintb:1.0 filecopy:1.0 filecopy_in_place:-; do
    name=${entry%%:*}
    target=${entry#*:}
    limits=()
    [ "$name" = filecopy_in_place ] && limits=(--max-memory 64)
    start=$(date +%s.%N)
    peak "$binary" --headless "${limits[@]}" "$scratch/$name.bas" > "$scratch/$name.out"
    end=$(date +%s.%N)
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.3f", b-a}')
    printf '%-18s %10s %10s %10s   %s\n' "$name" "$seconds" "$target" "$(cat "$scratch/peak")" \
        "$(tr -d '\r\n' < "$scratch/$name.out")"
done
