#!/usr/bin/env bash
# Removes what an install put in place, as listed in its manifest
# (install_manifest.txt), then the program's own folder if it is left empty,
# and tells the desktop's caches. The folders and caches that the install made
# (its record in the program's folder, tools/InstallRecord.cmake) go too once
# nothing else is in them; whatever was there before the install stays.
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
made_folders=()
for entry in "${record[@]}"; do
    path=${entry#* }
    case $entry in
    "cache "*)
        if [ -f "$path" ] && [ ! -L "$path" ] && describes_nothing "$path"; then
            rm -f -- "$path"
        fi
        ;;
    "folder "*)
        made_folders+=("$path")
        ;;
    esac
done
# The deepest first, so that a folder is empty when its parent is tried.
if [ ${#made_folders[@]} -gt 0 ]; then
    printf '%s\n' "${made_folders[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- |
        while IFS= read -r folder; do
            [ -d "$folder" ] && [ ! -L "$folder" ] && rmdir -- "$folder" 2>/dev/null || true
        done
fi
echo "Removed what $manifest lists."
