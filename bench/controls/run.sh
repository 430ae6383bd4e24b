#!/usr/bin/env bash
# Times memo statements given a line of 1,000,000 characters without a blank,
# headless, each against a target of 1 s (bench/controls/memo_long_line.bas).
# Usage: bench/controls/run.sh   (BINARY=path times another build; with DISPLAY
# set and QT_QPA_PLATFORM=xcb the memos are real windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(cd "$here/../.." && realpath "${BINARY:-build/bin/quorvatine}")
printf '%-16s %8s %8s\n' statement ms target
"$binary" --headless "$here/memo_long_line.bas" | tr -d '\r' | while read -r line; do
    printf '%-16s %8s %8s\n' "${line% *}" "${line##* }" 1000
done
