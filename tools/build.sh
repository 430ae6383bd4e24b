#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine (as root) and for daily work:
#   tools/build.sh run [PROGRAM.bas]   install what running needs, build the program,
#                                      its modules and the help document, run an example
#   tools/build.sh test                install what testing needs too, build everything,
#                                      run every test (the sanitizer build included), then
#                                      the fuzz harnesses all at once, each for
#                                      QV_FUZZ_SECONDS (60; 0 skips them)
#   tools/build.sh bench               install the benchmark peers and tools, build the
#                                      benchmarks (bench/README.md says how to run them)
#   tools/build.sh install [PREFIX]    build the program and install it under PREFIX
#                                      (/usr/local), with its desktop menu entry
#   tools/build.sh uninstall           remove exactly what the last install put there, and
#                                      the folders and caches it made once they are empty
# All are idempotent and quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# What building and running the program needs: the build tools, the libraries
# the program and its modules link, and what they use at run time (the media
# backend's plugins, the fonts of the run-time screen).
run_packages=(cmake ninja-build g++ ccache pkg-config
              qt6-base-dev qt6-multimedia-dev libjpeg62-turbo-dev libhidapi-dev
              libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
              gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav fonts-liberation)
# What the tests need besides: the test framework, clang for the fuzz harnesses
# and the leak checker, lld (which links the test programs in a fraction of the
# default linker's time), the tool that makes the media tests' clips, the
# locales' sources (a test makes a Turkish locale of its own), and what looks at windows (a display, a window manager, key strokes, screenshots).
test_packages=(libgtest-dev clang lld libclang-rt-14-dev gstreamer1.0-tools clang-format python3 desktop-file-utils locales
               xvfb openbox x11-utils xdotool imagemagick)
# The benchmarks' peers and measuring tools (gdb keeps the stacks of a hung media stress run).
bench_packages=(valgrind hyperfine yabasic basic256 gdb)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

# configure DIR TESTS [CMAKE ARGUMENTS...]: configures DIR once, and again only
# when the tests are asked for and the folder was configured without them.
configure() {
    local dir=$1 tests=$2
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DQV_TESTS="$tests" "$@" >/dev/null
    elif [ "$tests" = ON ] && grep -q '^QV_TESTS:BOOL=OFF' "$dir/CMakeCache.txt"; then
        cmake -S . -B "$dir" -DQV_TESTS=ON >/dev/null
    fi
}

# The program, its modules, the USB library and the help document; none of
# the tests, fuzz harnesses or benchmarks.
build_program() {
    configure build OFF
    cmake --build build -j "$jobs" --target program
}

command=${1:-}
case "$command" in
run)
    install_missing "${run_packages[@]}"
    build_program
    program=${2:-examples/line_follower.bas}
    if [ -n "${DISPLAY:-}" ]; then
        exec build/bin/quorvatine "$program"
    else
        exec build/bin/quorvatine --headless "$program"
    fi
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    fuzz_seconds=${QV_FUZZ_SECONDS:-60}
    # The three folders are configured side by side too.
    configure build ON &
    release_configured=$!
    configure build-asan ON -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug &
    sanitizer_configured=$!
    if [ "$fuzz_seconds" != 0 ] && [ ! -f build-fuzz/build.ninja ]; then
        cmake --preset fuzz >/dev/null
    fi
    wait $release_configured
    wait $sanitizer_configured
    # The builds run side by side, each offered every core: each has long
    # stretches that keep few cores busy (the code generators and the
    # libraries the rest waits for at its start, the links of the test
    # programs at its end), which the other fills. The fuzz harnesses' build
    # runs at the lowest priority, on what the other two leave idle, and goes
    # on while the suites run (their tests mostly wait on real time and
    # leave cores idle); the harnesses run only after it. Each build's output
    # goes to build.log in its folder; a failed one's is shown from its first
    # error.
    build_in_background() {
        local dir=$1
        shift
        exec "$@" ninja -C "$dir" -j "$jobs" "${build_targets[@]}" > "$dir/build.log" 2>&1
    }
    build_finished() {
        local dir=$1 pid=$2
        if wait "$pid"; then
            echo "built $dir ($((SECONDS - build_start)) s)"
            return 0
        fi
        echo "== the build in $dir failed =="
        if grep -q '^FAILED:' "$dir/build.log"; then
            sed -n '/^FAILED:/,$p' "$dir/build.log"
        else
            tail -n 50 "$dir/build.log"
        fi
        return 1
    }
    build_start=$SECONDS
    if [ "$fuzz_seconds" != 0 ]; then
        echo "== building the release, sanitizer and fuzz builds side by side =="
    else
        echo "== building the release and sanitizer builds side by side =="
    fi
    build_targets=()
    build_in_background build &
    release_build=$!
    build_in_background build-asan &
    sanitizer_build=$!
    fuzz_build=""
    if [ "$fuzz_seconds" != 0 ]; then
        build_targets=(fuzzers)
        build_in_background build-fuzz nice -n 19 &
        fuzz_build=$!
    fi
    # Background commands ignore an interrupt: an interrupted run stops them.
    trap 'kill $release_build $sanitizer_build $fuzz_build 2>/dev/null; exit 130' INT TERM
    built=0
    build_finished build "$release_build" || built=1
    build_finished build-asan "$sanitizer_build" || built=1
    if [ $built != 0 ]; then
        [ -z "$fuzz_build" ] || kill "$fuzz_build" 2>/dev/null || true
        exit 1
    fi
    export QT_QPA_PLATFORM=offscreen
    # Leaks are errors; the suppressions cover only the one-time allocations
    # of Qt and the font libraries that live as long as the process.
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
    export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    # The media backend builds its plugin registry the first time it is used on
    # a machine, which can take seconds on a cold disk; the media tests that
    # time a clip should not pay for it.
    gst-inspect-1.0 > /dev/null 2>&1 || true
    # The sanitizer and the release suites run as one set of tests (build-suites
    # holds the list that names both), so that the locks that keep tests apart
    # (the sound output) hold across the two, and a suite's long tests overlap
    # the other's short ones. Most tests are busy starting and ending sanitized
    # processes, so as many run at once as there are cores: twice as many took
    # longer on 8 cores (315 s against 282 s), as the chain of tests that share
    # the sound output, which mostly waits, waited for the cores (266 s of it
    # against 144 s). At most sixteen: a sanitized test can take hundreds of
    # megabytes, and many cores would not mean as much memory.
    test_jobs=$((jobs < 16 ? jobs : 16))
    suites=build-suites
    mkdir -p "$suites"
    printf 'subdirs("%s" "%s")\n' "$root/build-asan" "$root/build" > "$suites/CTestTestfile.cmake"
    # Each build's test programs are asked for their tests (once after they
    # change), for both builds at once. The tests of the sanitizer build come
    # first in the list: their numbers tell which build a failed test belongs to.
    (cd build && ctest -N > /dev/null) &
    sanitizer_tests=$(cd build-asan && ctest -N | awk '/^Total Tests:/ { print $3 }')
    wait $!
    status=0
    summary=()
    failed_list=$suites/Testing/Temporary/LastTestsFailed.log
    # failed_in NAME LIST: the tests of that build among a list of failed
    # tests (NUMBER:NAME lines).
    failed_in() {
        printf '%s\n' "$2" | awk -F: -v n="$sanitizer_tests" -v which="$1" \
            '$1 != "" && (which == "sanitizer build") == ($1 <= n) { sub(/^[0-9]+:/, ""); print }' |
            paste -sd' ' -
    }
    # A test that fails is run once more, alone, after everything else, so that
    # its output stands at the end of the log where it is easy to find. One that
    # passes the second time is named as unsteady (a test that times real
    # events can miss under heavy load) but does not fail the run; one that
    # fails twice does.
    echo "== sanitizer and release suites side by side, $test_jobs tests at a time =="
    first_failed=""
    rm -f "$failed_list"
    if ! (cd "$suites" && ctest -j "$test_jobs" --output-on-failure --timeout 600); then
        first_failed=$(cat "$failed_list" 2>/dev/null || true)
        if [ -z "$first_failed" ]; then
            status=1
            summary+=("suites: failed, no test named")
        fi
        for name in "sanitizer build" "release build"; do
            failed=$(failed_in "$name" "$first_failed")
            [ -z "$failed" ] || summary+=("$name: failed at first: $failed")
        done
    fi
    # The fuzz harnesses run after the suites, whose tests time real events,
    # and all at once, so that the stage takes about one harness's time.
    if [ -n "$fuzz_build" ]; then
        if ! build_finished build-fuzz "$fuzz_build"; then
            status=1
            summary+=("fuzz: the harnesses' build failed (above)")
        else
            echo "== fuzz harnesses, $fuzz_seconds s each, all at once =="
            QV_FUZZ_JOBS=${QV_FUZZ_JOBS:-64} fuzz/run.sh build-fuzz "$fuzz_seconds" ||
                { status=1; summary+=("fuzz: a harness failed (above)"); }
        fi
    fi
    if [ -n "$first_failed" ]; then
        echo "== the failed tests once more =="
        again=""
        if ! (cd "$suites" && ctest --rerun-failed --output-on-failure --timeout 600); then
            # A run that names no test leaves every one as failed twice.
            again=$(cat "$failed_list" 2>/dev/null || true)
            [ -n "$again" ] || again=$first_failed
        fi
        for name in "sanitizer build" "release build"; do
            [ -n "$(failed_in "$name" "$first_failed")" ] || continue
            failed=$(failed_in "$name" "$again")
            if [ -n "$failed" ]; then
                status=1
                summary+=("$name: FAILED again: $failed")
            else
                summary+=("$name: UNSTEADY, passed when run again")
            fi
        done
    fi
    echo "== summary =="
    if [ ${#summary[@]} -eq 0 ]; then
        echo "every test passed"
    else
        printf '%s\n' "${summary[@]}"
    fi
    exit $status
    ;;
bench)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"
    configure build ON
    cmake --build build -j "$jobs"
    cmake --build build -j "$jobs" --target benchmarks
    echo "Benchmarks built; bench/README.md says how to run each."
    ;;
install)
    install_missing "${run_packages[@]}"
    prefix=${2:-/usr/local}
    build_program
    cmake --install build --prefix "$prefix"
    ;;
uninstall)
    manifest=build/install_manifest.txt
    [ -f "$manifest" ] || { echo "Nothing to uninstall: $manifest is missing" >&2; exit 2; }
    tools/uninstall.sh "$manifest"
    ;;
*)
    echo "usage: tools/build.sh run [PROGRAM.bas] | test | bench | install [PREFIX] | uninstall" >&2
    exit 2
    ;;
esac
