#!/usr/bin/env bash
# What loading the libraries alone costs: empty programs in C, in C++ (the
# C++ run-time's libraries), and linking Qt Core, Qt Gui and Qt Widgets (they
# end at once, making no application), timed beside our runner and yabasic on
# a one-line program. The headless runner links no Qt: it cannot start faster
# than the empty C++ program.
# Needs: gcc, g++, pkg-config, Qt's development files, yabasic and hyperfine.
# Usage: bench/startup/library_floor.sh   BINARY=path times another build;
# RUNS=n runs (default 200). The machine must be quiet.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary=$(realpath "${BINARY:-build/bin/quorvatine}")
runs=${RUNS:-200}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

# The application is never made: the test keeps the libraries needed.
for kind in Core:QCoreApplication Gui:QGuiApplication Widgets:QApplication; do
    module=${kind%%:*}
    class=${kind##*:}
    printf '#include <%s>\nint main(int argc, char** argv) { return argc > 9 ? %s(argc, argv).exec() : 0; }\n' \
        "$class" "$class" > "$scratch/$module.cpp"
    # shellcheck disable=SC2046
    g++ -O2 -fPIC "$scratch/$module.cpp" -o "$scratch/empty_$module" $(pkg-config --cflags --libs "Qt6$module")
done
printf 'int main(void) { return 0; }\n' > "$scratch/c.c"
gcc -O2 "$scratch/c.c" -o "$scratch/empty_c"
printf '#include <string>\nint main(int argc, char** argv) { return std::string(argv[0]).size() > 4096 ? argc : 0; }\n' \
    > "$scratch/cpp.cpp"
g++ -O2 "$scratch/cpp.cpp" -o "$scratch/empty_cpp"
hyperfine -N --warmup 5 --runs "$runs" --style basic \
    -n "empty, C" "$scratch/empty_c" \
    -n "empty, C++" "$scratch/empty_cpp" \
    -n "empty, Qt Core" "$scratch/empty_Core" \
    -n "empty, Qt Gui" "$scratch/empty_Gui" \
    -n "empty, Qt Widgets" "$scratch/empty_Widgets" \
    -n "ours, print 1" "$binary --headless $(realpath bench/startup/one_line.bas)" \
    -n "yabasic, print 1" "yabasic $(realpath bench/startup/one_line.yab)" 2>&1 | grep -E "^Benchmark|Time"
