#!/bin/sh
# Installs the program into a scratch prefix, runs the installed command from
# another folder on a program that includes a file beside it (as a file
# manager starts it), checks the desktop entry and file type, that the
# installed environment keeps its settings in the user's configuration folder,
# and that stand-alone executables run without the build folder; then
# uninstalls and checks that nothing of the install is left, that an
# install into a prefix that holds folders and caches already leaves them,
# and that the caches it made in a prefix that had none go with it.
# Usage: run_install_check.sh BUILD_FOLDER SOURCE_FOLDER MAKE_EXECUTABLE SHIPS_WITHOUT_DEBUG_INFO
# (MAKE_EXECUTABLE makes a stand-alone executable as File > Create EXE does;
# SHIPS_WITHOUT_DEBUG_INFO is ON when the build keeps its debug information
# apart from the files it ships.)
set -eu
build=$1
source=$2
make_executable=$3
ships_without_debug_info=${4:-OFF}
scratch=$(mktemp -d)
display_server=
cleanup() {
    [ -n "$display_server" ] && kill "$display_server" 2> /dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
prefix=$scratch/prefix
# install_into PREFIX MANIFEST: installs into PREFIX and keeps the install's
# manifest as MANIFEST. The install writes it into the build folder; a real
# one there is kept.
install_into() {
    manifest=$build/install_manifest.txt
    rm -f "$scratch/kept_manifest.txt"
    [ -f "$manifest" ] && cp "$manifest" "$scratch/kept_manifest.txt"
    cmake --install "$build" --prefix "$1" > "$scratch/install.log"
    cp "$manifest" "$2"
    if [ -f "$scratch/kept_manifest.txt" ]; then cp "$scratch/kept_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
install_into "$prefix" "$scratch/manifest.txt"

fail() { echo "$*"; exit 1; }
# Every line of the manifest, the last one too (it ends without a newline).
installed_files() { while IFS= read -r file || [ -n "$file" ]; do echo "$file"; done < "$scratch/manifest.txt"; }
installed_files | grep -q '/share/mime/packages/quorvatine.xml$' || fail "the manifest lists no file type"
for file in bin/quorvatine lib/quorvatine/quorvatine lib/quorvatine/libqv_window.so lib/quorvatine/libqelm.so \
            lib/quorvatine/Quorvatine_HelpFile.rtf share/applications/quorvatine.desktop \
            share/icons/hicolor/scalable/apps/quorvatine.svg share/mime/packages/quorvatine.xml; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
# The files a user gets hold no debug information.
if [ "$ships_without_debug_info" = ON ]; then
    size=$(du -sb "$prefix/lib/quorvatine" | cut -f1)
    [ "$size" -lt $((12 * 1024 * 1024)) ] || fail "the installed program's folder is $size bytes, not under 12 MiB"
fi
grep -q '^Exec=quorvatine %f$' "$prefix/share/applications/quorvatine.desktop" || fail "desktop entry: no Exec line"
grep -q '^MimeType=text/x-quorvatine-basic;$' "$prefix/share/applications/quorvatine.desktop" || fail "desktop entry: no type"
if command -v desktop-file-validate > /dev/null; then
    # Hints count too: the validator prints them and still succeeds.
    hints=$(desktop-file-validate "$prefix/share/applications/quorvatine.desktop" 2>&1) || fail "$hints"
    [ -z "$hints" ] || fail "desktop entry: $hints"
fi
if command -v update-mime-database > /dev/null; then
    grep -rqs 'quorvatine' "$prefix/share/mime/globs2" || fail "the .bas file type is not registered"
fi

# A program with a relative include, started by absolute name from elsewhere.
mkdir "$scratch/programs"
printf '#include "LIB.BAS"\ncall greet("the include")\nprint greet__Result\n' > "$scratch/programs/app.bas"
printf 'sub greet(who)\nreturn "hello from " + who\n' > "$scratch/programs/LIB.BAS"
output=$(cd / && "$prefix/bin/quorvatine" --headless "$scratch/programs/app.bas") || fail "installed program failed"
[ "$output" = "hello from the include" ] || fail "installed program printed: $output"
# A drawing program needs the installed window module.
printf 'line 0, 0, 20, 20\nprint pixelclr(10, 10)\n' > "$scratch/programs/draws.bas"
output=$(cd / && LD_DEBUG=files "$prefix/bin/quorvatine" --headless "$scratch/programs/draws.bas" 2> "$scratch/loader.txt") ||
    fail "installed drawing failed"
[ "$output" = "0" ] || fail "installed drawing printed: $output"
grep -q "file=$prefix/lib/quorvatine/libqv_window.so" "$scratch/loader.txt" || fail "the installed window module was not loaded"

# A display for the environment and the boxes, on a free display number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$scratch/display" > /dev/null 2>&1 &
display_server=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "no display server"
display=:$(cat "$scratch/display")
# Waits up to 20 s for a visible window named $1; prints its id.
window_named() {
    for _ in $(seq 200); do
        DISPLAY=$display xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 | grep . && return 0
        sleep 0.1
    done
    return 1
}
# Presses a key in window $1.
press() { DISPLAY=$display xdotool windowfocus --sync "$1" key "$2"; }

# The installed environment, started and closed, keeps its settings in the
# user's configuration folder and leaves its own folder as installed.
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$scratch/config "$prefix/bin/quorvatine" \
    > "$scratch/ide.txt" 2>&1 &
environment=$!
editor=$(window_named "Editor Screen") || { kill $environment; fail "the installed environment showed no editor"; }
press "$editor" F12
wait $environment || fail "the installed environment ended with status $?: $(cat "$scratch/ide.txt")"
[ -f "$scratch/config/Quorvatine/Quorvatine.INI" ] || fail "no settings in the configuration folder"
[ -e "$prefix/lib/quorvatine/Quorvatine.INI" ] && fail "the installed environment wrote its settings into its folder"

# Stand-alone executables run with the build folder gone: it is hidden under
# an empty one in a private mount namespace, and so is the install folder the
# build was configured for, when it exists, unless a case keeps it.
configured_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
configured_folder=$configured_prefix/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")/quorvatine
namespace=-m
[ "$(id -u)" -eq 0 ] || namespace=-rm
unshare $namespace true || fail "no private mount namespace can be made here"
without_build() {
    hide=$build
    [ -d "$configured_folder" ] && hide="$hide
$configured_folder"
    HIDE=$hide unshare $namespace sh -c '
        echo "$HIDE" | while IFS= read -r folder; do mount -t tmpfs none "$folder" || exit 97; done || exit 97
        exec "$@"' hidden "$@"
}
mkdir "$scratch/elsewhere"
# Made by the installed program and copied elsewhere: its modules come from
# the folder of the program that made it.
"$make_executable" "$prefix/lib/quorvatine/quorvatine" "$scratch/made.Exe" "$scratch/programs/draws.bas" ||
    fail "no executable made"
cp "$scratch/made.Exe" "$scratch/elsewhere/app.Exe"
output=$(cd / && PATH=/usr/bin:/bin LD_DEBUG=files without_build "$scratch/elsewhere/app.Exe" --headless \
    2> "$scratch/loader.txt") || fail "a copied executable failed: $(grep -v '^ *[0-9]*:' "$scratch/loader.txt")"
[ "$output" = "0" ] || fail "a copied executable printed: $output"
grep -q "file=$prefix/lib/quorvatine/libqv_window.so" "$scratch/loader.txt" ||
    fail "a copied executable did not load the window module of the program that made it"
# On the desktop too: it runs its program in a window and ends with it.
(cd / && DISPLAY=$display QT_QPA_PLATFORM=xcb PATH=/usr/bin:/bin LD_DEBUG=files without_build \
    "$scratch/elsewhere/app.Exe" 2> "$scratch/loader.txt") || fail "a copied executable failed on the desktop"
grep -q "file=$prefix/lib/quorvatine/libqv_window.so" "$scratch/loader.txt" ||
    fail "a copied executable on the desktop did not load the window module of the program that made it"
# Made by the build's program, whose folder is gone: its modules come from
# the installed program, found through its command.
"$make_executable" "$build/bin/quorvatine" "$scratch/elsewhere/built.Exe" "$scratch/programs/draws.bas" ||
    fail "no executable made from the build"
output=$(cd / && PATH=$prefix/bin:/usr/bin:/bin without_build "$scratch/elsewhere/built.Exe" --headless) ||
    fail "an executable made by a build that is gone did not run with the installed program"
[ "$output" = "0" ] || fail "an executable made by a build that is gone printed: $output"

# Nothing holds the modules: the program says so in a box (a headless run's
# boxes are written to standard error) and ends with status 2.
status=0
(cd / && PATH=/usr/bin:/bin without_build "$scratch/elsewhere/built.Exe" --headless > /dev/null 2> "$scratch/box.txt") ||
    status=$?
[ $status -eq 2 ] || fail "without its modules the executable ended with status $status"
grep -q "^Quorvatine...Error...: This program cannot start: it needs the window module of Quorvatine, libqv_window.so" \
    "$scratch/box.txt" || fail "without its modules the executable said: $(cat "$scratch/box.txt")"
grep -q "^    $build/bin$" "$scratch/box.txt" || fail "the box does not name the folder of the program that made it"
# On the desktop it shows a real box, which needs no module of the program.
(cd / && DISPLAY=$display QT_QPA_PLATFORM=xcb PATH=/usr/bin:/bin without_build "$scratch/elsewhere/built.Exe" \
    > /dev/null 2>&1) &
started=$!
box=$(window_named "Quorvatine...Error...") || { kill $started; fail "without its modules the executable showed no box"; }
press "$box" Return
status=0
wait $started || status=$?
[ $status -eq 2 ] || fail "without its modules and with a box shown, the executable ended with status $status"

# Settings an earlier version wrote into its folder go with the folder.
printf 'x' > "$prefix/lib/quorvatine/Quorvatine.INI"
"$source/tools/uninstall.sh" "$scratch/manifest.txt" > /dev/null
installed_files > "$scratch/listed.txt"
while IFS= read -r file; do
    { [ -e "$file" ] || [ -L "$file" ]; } && fail "left after uninstall: $file"
done < "$scratch/listed.txt"
[ -d "$prefix/lib/quorvatine" ] && fail "the program's folder is left after uninstall"
# The prefix was new: its folders and the desktop's caches in it go too.
[ -e "$prefix" ] && fail "left after uninstall: $(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')"

# A prefix that holds another program's folders and caches: an install (twice
# over, as an upgrade does) and an uninstall leave it as it was, the caches
# rebuilt; only what the install made goes.
other=$scratch/other
mkdir -p "$other/lib" "$other/share/applications" "$other/share/icons/hicolor"
printf '[MIME Cache]\n' > "$other/share/applications/mimeinfo.cache"
printf '[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n[scalable/apps]\nSize=48\nType=Scalable\n' \
    > "$other/share/icons/hicolor/index.theme"
before=$(cd "$other" && find . | sort)
install_into "$other" "$scratch/other_manifest.txt"
install_into "$other" "$scratch/other_manifest.txt"
[ -e "$other/share/applications/quorvatine.desktop" ] || fail "not installed into a prefix that holds folders"
if command -v gtk-update-icon-cache > /dev/null; then
    [ -f "$other/share/icons/hicolor/icon-theme.cache" ] || fail "the install made no icon cache"
fi
"$source/tools/uninstall.sh" "$scratch/other_manifest.txt" > /dev/null
after=$(cd "$other" && find . | sort)
[ "$after" = "$before" ] || fail "an uninstall from a prefix that held folders left: $(echo "$after" | tr '\n' ' ')"
named=$(grep -rl -i quorvatine "$other" || true)
[ -z "$named" ] || fail "the desktop's caches still name the program: $named"

# A prefix whose menu entries and file types came without their caches (as
# in a home folder, where nothing rebuilds them): the caches the install made
# go with it (the type database with the folder of another media type than
# the program's), and the other program's files stay as they were.
lone=$scratch/lone
mkdir -p "$lone/share/applications" "$lone/share/mime/packages"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=application/x-other;\n' \
    > "$lone/share/applications/other.desktop"
printf '<?xml version="1.0"?>\n<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">\n%s\n</mime-info>\n' \
    '<mime-type type="application/x-other"><comment>Other</comment><glob pattern="*.other"/></mime-type>' \
    > "$lone/share/mime/packages/other.xml"
before=$(cd "$lone" && find . -type f -exec md5sum {} + | sort)
install_into "$lone" "$scratch/lone_manifest.txt"
if command -v update-desktop-database > /dev/null; then
    [ -f "$lone/share/applications/mimeinfo.cache" ] || fail "the install made no menu cache"
fi
"$source/tools/uninstall.sh" "$scratch/lone_manifest.txt" > /dev/null
after=$(cd "$lone" && find . -type f -exec md5sum {} + | sort)
[ "$after" = "$before" ] ||
    fail "an uninstall from a prefix without caches left: $(cd "$lone" && find . -type f | sort | tr '\n' ' ')"
# Another program that comes after the install is served by the caches: they
# stay, rebuilt without this program.
install_into "$lone" "$scratch/lone_manifest.txt"
sed 's/other/later/g' "$lone/share/applications/other.desktop" > "$lone/share/applications/later.desktop"
sed 's/other/later/g' "$lone/share/mime/packages/other.xml" > "$lone/share/mime/packages/later.xml"
"$source/tools/uninstall.sh" "$scratch/lone_manifest.txt" > /dev/null
if command -v update-desktop-database > /dev/null; then
    grep -q 'application/x-later=later.desktop;' "$lone/share/applications/mimeinfo.cache" ||
        fail "the uninstall took away the menu cache of a program installed after it"
fi
if command -v update-mime-database > /dev/null; then
    grep -q 'application/x-later' "$lone/share/mime/globs2" ||
        fail "the uninstall took away the type cache of a program installed after it"
fi
named=$(grep -rl -i quorvatine "$lone" || true)
[ -z "$named" ] || fail "the desktop's caches still name the program: $named"
echo ok
