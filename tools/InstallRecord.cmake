# Runs at the start of an install, before anything is copied: writes down the
# folders and the desktop's caches that the install is about to make, so that
# an uninstall (tools/uninstall.sh) takes away those, once nothing else is in
# them, and nothing that was there before. One line each: "folder PATH" or
# "cache PATH", PATH as the install's manifest names files; and "since TIME",
# when the first of the installs that made them began (seconds since 1970,
# with microseconds), which tells the uninstall which of another program's
# files came after the caches were made and rely on them.
# Set by the install rule that includes it (tools/Install.cmake):
#   QV_RECORD_FILE      where to write the record (the install then copies it
#                       into the program's folder, which the manifest lists)
#   QV_RECORD_NAME      its name there
#   QV_PROGRAM_FOLDER   the program's folder, relative to the prefix
#   QV_FOLDERS          the folders the install puts files in, or that the
#                       caches' tools make, relative to the prefix
#   QV_CACHES           the files the caches' tools write, relative to the prefix
set(root "${CMAKE_INSTALL_PREFIX}")
set(entries)
# An install into a staging folder (DESTDIR) makes nothing on the machine the
# manifest's paths name: they are the target's, without the staging folder,
# and what is made there is for a package to own. Its record is empty.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    file(WRITE "${QV_RECORD_FILE}" "")
    return()
endif()

# An install over an earlier one: what the earlier one made and is still
# there is the program's to take away too.
set(earlier_record "${root}/${QV_PROGRAM_FOLDER}/${QV_RECORD_NAME}")
string(TIMESTAMP since "%s.%f" UTC)
if(EXISTS "${earlier_record}")
    file(STRINGS "${earlier_record}" earlier)
    foreach(entry IN LISTS earlier)
        if(entry MATCHES "^since ([0-9.]+)$")
            set(since "${CMAKE_MATCH_1}")
        endif()
        # Two steps: in one condition the path would be read from the match
        # before, as a variable is expanded before the condition runs.
        if(entry MATCHES "^(folder|cache) (.+)$")
            if(EXISTS "${CMAKE_MATCH_2}")
                list(APPEND entries "${entry}")
            endif()
        endif()
    endforeach()
endif()

# Each missing folder on the way to a destination, up to the first that exists
# (the prefix itself, when it is new, and the folders above it that are new).
foreach(folder IN LISTS QV_FOLDERS)
    set(path "${root}/${folder}")
    while(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
        list(APPEND entries "folder ${path}")
        get_filename_component(path "${path}" DIRECTORY)
    endwhile()
endforeach()
foreach(cache IN LISTS QV_CACHES)
    if(NOT EXISTS "${root}/${cache}")
        list(APPEND entries "cache ${root}/${cache}")
    endif()
endforeach()

list(REMOVE_DUPLICATES entries)
list(APPEND entries "since ${since}")
list(JOIN entries "\n" text)
file(WRITE "${QV_RECORD_FILE}" "${text}\n")
