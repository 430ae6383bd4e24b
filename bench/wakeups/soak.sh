#!/usr/bin/env bash
# A long soak of the tests that run a short drawing program again and again in
# the shown windows and check, from another thread so as never to wake the
# event loop itself, that every run's last frame is painted and the Run button
# drawn enabled within 0.5 s of the run's end with no input event.
# Usage: bench/wakeups/soak.sh [ROUNDS]   (5000 by default) off screen, and
# under an X server of the test's own when Xvfb is installed. BUILD= names
# another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
rounds=${1:-5000}
test_binary="$build/bin/test_ide"
if [ ! -x "$test_binary" ]; then
    echo "no $test_binary: build the tests first (-DQV_TESTS=ON)" >&2
    exit 2
fi
status=0
soak() {
    local name=$1 filter=$2 log
    log=$(mktemp)
    local start
    start=$(date +%s)
    if QV_WAKEUP_ROUNDS=$rounds QT_QPA_PLATFORM=offscreen "$test_binary" --gtest_filter="$filter" >"$log" 2>&1; then
        if grep -q '^\[  SKIPPED' "$log"; then
            echo "$name: skipped ($(grep -m1 -A1 'Skipped' "$log" | tail -1))"
        else
            echo "$name: $rounds runs, none late ($(($(date +%s) - start)) s)"
        fi
    else
        echo "$name: $(grep -E 'late|Which is|unread' "$log" | tr '\n' ' ')"
        status=1
    fi
    rm -f "$log"
}
soak offscreen 'RunWakeups.EveryRun*'
soak X 'RunWakeups.UnderAnXServer'
exit $status
