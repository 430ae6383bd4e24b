#!/usr/bin/env bash
# A long soak of the test that runs a short drawing program again and again in
# the shown windows and checks, from another thread so as never to wake the
# event loop itself, that every run's last frame is painted and the Run button
# drawn enabled within 0.5 s of the run's end with no input event.
# Usage: bench/wakeups/soak.sh [ROUNDS]   (5000 by default) off screen, and in
# a window too when DISPLAY names an X server (with a window manager on it the
# windows get the most traffic, e.g. `openbox &`). BUILD= names another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
rounds=${1:-5000}
test_binary="$build/bin/test_ide"
if [ ! -x "$test_binary" ]; then
    echo "no $test_binary: build the tests first (-DQV_TESTS=ON)" >&2
    exit 2
fi
platforms=(offscreen)
if [ -n "${DISPLAY:-}" ]; then platforms+=(xcb); fi
status=0
for platform in "${platforms[@]}"; do
    start=$(date +%s)
    if QV_WAKEUP_ROUNDS=$rounds QT_QPA_PLATFORM=$platform "$test_binary" --gtest_filter='RunWakeups.*' \
        > /tmp/wakeup_soak_$$.log 2>&1; then
        echo "$platform: $rounds runs, none late ($(($(date +%s) - start)) s)"
    else
        echo "$platform: $(grep -E 'late|Which is' /tmp/wakeup_soak_$$.log | tr '\n' ' ')"
        status=1
    fi
done
rm -f /tmp/wakeup_soak_$$.log
exit $status
