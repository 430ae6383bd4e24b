#!/usr/bin/env bash
# Removes what an install put in place, as listed in its manifest
# (install_manifest.txt), then the program's own folder if it is left empty,
# and tells the desktop's caches. The folders that the install made (its
# record in the program's folder, tools/InstallRecord.cmake) go too once
# nothing else is in them, and so do the caches it made unless a program that
# came later relies on them; whatever was there before the install stays.
#   tools/uninstall.sh MANIFEST
set -euo pipefail
manifest=$1
folders=()
record=()
# CMake ends the manifest's last line without a newline: read it all the same.
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    case $file in
    */quorvatine/install_record.txt)
        [ -f "$file" ] && mapfile -t record < "$file"
        ;;
    esac
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
    fi
    folder=$(dirname -- "$file")
    [ "$(basename -- "$folder")" = quorvatine ] && folders+=("$folder")
done < "$manifest"
for folder in "${folders[@]}"; do
    # Earlier versions of the program kept their settings beside themselves,
    # in the folder the install made.
    rm -f -- "$folder/Quorvatine.INI"
    rmdir --ignore-fail-on-non-empty -- "$folder" 2>/dev/null || true
done
share=$(sed -n 's#^\(.*/share\)/applications/quorvatine\.desktop$#\1#p' "$manifest" | head -1)
if [ -n "$share" ]; then
    command -v update-mime-database >/dev/null && update-mime-database "$share/mime" >/dev/null 2>&1 || true
    command -v update-desktop-database >/dev/null && update-desktop-database "$share/applications" >/dev/null 2>&1 || true
    if [ -f "$share/icons/hicolor/index.theme" ] && [ -f "$share/icons/hicolor/icon-theme.cache" ]; then
        command -v gtk-update-icon-cache >/dev/null &&
            gtk-update-icon-cache -q -t "$share/icons/hicolor" >/dev/null 2>&1 || true
    fi
fi

# The time the caches were made at, from the record (none in a record written
# by an earlier version of the program).
since=
for entry in "${record[@]}"; do
    case $entry in
    "since "*) since=${entry#since } ;;
    esac
done

# Prints the first file that the cache $1 is built from whose status changed
# after the time $2, if there is one; an unknown cache prints itself.
later_source() {
    local folder
    folder=$(dirname -- "$1")
    case $1 in
    */applications/mimeinfo.cache)
        find "$folder" -type f -name '*.desktop' -newerct "@$2" -print -quit
        ;;
    */icons/hicolor/icon-theme.cache)
        find "$folder" -type f ! -name icon-theme.cache -newerct "@$2" -print -quit
        ;;
    */mime/*)
        find "$folder/packages" -type f -newerct "@$2" -print -quit 2>/dev/null
        ;;
    *)
        echo "$1"
        ;;
    esac
}

# True when a cache describes nothing any more: what its tool reads is gone.
describes_nothing() {
    local cache=$1 folder
    folder=$(dirname -- "$cache")
    case $cache in
    */applications/mimeinfo.cache)
        # Rebuilt above: only its heading is left when no entry names a type.
        ! grep -qv -e '^\[MIME Cache\]$' -e '^$' "$cache"
        ;;
    */icons/hicolor/icon-theme.cache)
        [ -z "$(find "$folder" -type f ! -name index.theme ! -name icon-theme.cache -print -quit)" ]
        ;;
    */mime/*)
        [ -z "$(find "$folder/packages" -type f -print -quit 2>/dev/null)" ]
        ;;
    *)
        false
        ;;
    esac
}
# True when a cache the install made is to go. It goes unless another
# program's file that it is built from came after it was made (its status
# changed since): that program relies on the cache, rebuilt above. What was
# there before the install was served without it, and is again. Without the
# time, only a cache that describes nothing goes.
made_cache_goes() {
    if [ -z "$since" ]; then
        describes_nothing "$1"
    else
        [ -z "$(later_source "$1" "$since")" ]
    fi
}
made_folders=()
types_gone=
for entry in "${record[@]}"; do
    path=${entry#* }
    case $entry in
    "cache "*)
        if [ -f "$path" ] && [ ! -L "$path" ] && made_cache_goes "$path"; then
            rm -f -- "$path"
            case $path in */mime/*) types_gone=$(dirname -- "$path") ;; esac
        fi
        ;;
    "folder "*)
        made_folders+=("$path")
        ;;
    esac
done
# The type database's tool writes a file for each type into a folder for its
# media type. When the database goes, so do those it wrote since the install
# (at the install and above), and the folders they leave empty.
if [ -n "$types_gone" ] && [ -n "$since" ]; then
    for media in "$types_gone"/*/; do
        media=${media%/}
        [ -d "$media" ] && [ ! -L "$media" ] && [ "${media##*/}" != packages ] || continue
        written=$(find "$media" -maxdepth 1 -type f -name '*.xml' -newerct "@$since" -print -delete || true)
        [ -z "$written" ] || rmdir -- "$media" 2>/dev/null || true
    done
fi
# The deepest first, so that a folder is empty when its parent is tried.
if [ ${#made_folders[@]} -gt 0 ]; then
    printf '%s\n' "${made_folders[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- |
        while IFS= read -r folder; do
            [ -d "$folder" ] && [ ! -L "$folder" ] && rmdir -- "$folder" 2>/dev/null || true
        done
fi
echo "Removed what $manifest lists."
