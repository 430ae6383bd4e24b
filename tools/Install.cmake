# Installs the program as a desktop program: everything it loads sits in one
# folder of its own under the prefix's library folder (the executable looks for
# its modules, the USB library and the help document beside itself), the
# command in bin/ is a link to it, and a desktop entry, an icon and the .bas
# file type put it in the desktop's menu and behind a double-click on a program.
include(GNUInstallDirs)
set(qv_install_folder ${CMAKE_INSTALL_LIBDIR}/quorvatine)

# The program finds the install it belongs to: the folder configured here, or,
# installed into another prefix, through its command (see
# runner/ProgramFolders.h). An installed program keeps its settings in the
# user's configuration folder, and a stand-alone executable takes its modules
# from the installed program.
cmake_path(ABSOLUTE_PATH qv_install_folder BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE qv_install_path)
set(qv_bin_path ${CMAKE_INSTALL_BINDIR})
cmake_path(ABSOLUTE_PATH qv_bin_path BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH qv_command_from_folder ${qv_install_path} ${qv_bin_path}/quorvatine)
target_compile_definitions(qv_runner PRIVATE QV_INSTALL_FOLDER="${qv_install_path}"
                                             QV_COMMAND_FROM_INSTALL_FOLDER="${qv_command_from_folder}")

# Before anything is copied, the install writes down which of the folders it
# puts files in and which of the desktop's caches it (re)builds do not exist
# yet (tools/InstallRecord.cmake); the record goes into the program's folder,
# and an uninstall takes those away again once nothing else is left in them.
set(qv_share ${CMAKE_INSTALL_DATADIR})
set(qv_record_name install_record.txt)
set(qv_record_file ${CMAKE_BINARY_DIR}/install/${qv_record_name})
set(qv_record_folders ${CMAKE_INSTALL_BINDIR} ${qv_install_folder} ${qv_share}/applications
                      ${qv_share}/icons/hicolor/scalable/apps ${qv_share}/mime/packages
                      # the media type's folder that update-mime-database writes
                      ${qv_share}/mime/text)
set(qv_record_caches ${qv_share}/applications/mimeinfo.cache ${qv_share}/icons/hicolor/icon-theme.cache)
foreach(file aliases generic-icons globs globs2 icons magic mime.cache subclasses treemagic types version
             XMLnamespaces)
    list(APPEND qv_record_caches ${qv_share}/mime/${file})
endforeach()
install(CODE "
    set(QV_RECORD_FILE \"${qv_record_file}\")
    set(QV_RECORD_NAME \"${qv_record_name}\")
    set(QV_PROGRAM_FOLDER \"${qv_install_folder}\")
    set(QV_FOLDERS \"${qv_record_folders}\")
    set(QV_CACHES \"${qv_record_caches}\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
install(FILES ${qv_record_file} DESTINATION ${qv_install_folder})

install(TARGETS quorvatine qv_window qv_audio qv_network qv_media qelm
        RUNTIME DESTINATION ${qv_install_folder}
        LIBRARY DESTINATION ${qv_install_folder})
install(FILES ${help_file} DESTINATION ${qv_install_folder})

# A relative link, so that the installed tree can be moved or packaged.
file(RELATIVE_PATH qv_link_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${qv_install_folder}/quorvatine)
set(qv_command_link ${CMAKE_BINARY_DIR}/install/quorvatine)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${qv_link_target} ${qv_command_link} SYMBOLIC)
install(FILES ${qv_command_link} DESTINATION ${CMAKE_INSTALL_BINDIR})

set(qv_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop)
install(FILES ${qv_desktop}/quorvatine.desktop DESTINATION ${qv_share}/applications)
install(FILES ${qv_desktop}/quorvatine.svg DESTINATION ${qv_share}/icons/hicolor/scalable/apps)
install(FILES ${qv_desktop}/quorvatine.xml DESTINATION ${qv_share}/mime/packages)

# The desktop's caches learn of the new entry, icon and file type; skipped
# when installing into a staging folder or when the tools are not there.
install(CODE "
    if(NOT DEFINED ENV{DESTDIR} OR \"\$ENV{DESTDIR}\" STREQUAL \"\")
        set(share \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
        find_program(qv_mime update-mime-database)
        find_program(qv_menus update-desktop-database)
        find_program(qv_icons gtk-update-icon-cache)
        if(qv_mime)
            execute_process(COMMAND \${qv_mime} \${share}/mime OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(qv_menus)
            execute_process(COMMAND \${qv_menus} \${share}/applications OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(qv_icons AND EXISTS \${share}/icons/hicolor/index.theme)
            execute_process(COMMAND \${qv_icons} -q -t \${share}/icons/hicolor OUTPUT_QUIET ERROR_QUIET)
        endif()
    endif()
")
