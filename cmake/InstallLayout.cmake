# What an installation holds besides the programs' folder, and the Debian package.
#
#   <prefix>/lib/lumigraf/       LumigrafSoftware (the desktop program), lumigraf-cli,
#                                lumigraf-uninstall, help/, Texture/, pattern/, Example/
#                                and Uninstall.txt: everything the programs read lies
#                                beside them
#   <prefix>/bin/                lumigraf, lumigraf-cli, lumigraf-uninstall: links into it
#   <prefix>/share/applications  the desktop menu entry
#   <prefix>/share/icons/hicolor the program's icon at 48, 64, 128 and 256 pixels
#   <prefix>/share/metainfo      the AppStream description
#   <prefix>/share/man/man1      the manual pages of lumigraf and lumigraf-cli
#
# The names here are those src/uninstall/InstallNames.h knows; the uninstaller deletes
# nothing else outside the programs' folder.
set(LUMIGRAF_APP_ID io.github.lumigraf.Lumigraf)
set(install_staging ${CMAKE_BINARY_DIR}/install-staging)

# Launchers: relative links, so that they hold under any prefix and inside a package.
file(RELATIVE_PATH launcher_target ${CMAKE_INSTALL_PREFIX}/bin
     ${CMAKE_INSTALL_PREFIX}/${LUMIGRAF_PROGRAM_DIR})
file(MAKE_DIRECTORY ${install_staging}/bin)
foreach(pair lumigraf:LumigrafSoftware lumigraf-cli:lumigraf-cli
             lumigraf-uninstall:lumigraf-uninstall)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 launcher)
    list(GET pair 1 program)
    file(CREATE_LINK ${launcher_target}/${program} ${install_staging}/bin/${launcher} SYMBOLIC)
endforeach()
install(FILES ${install_staging}/bin/lumigraf ${install_staging}/bin/lumigraf-cli
        DESTINATION bin)
install(FILES ${install_staging}/bin/lumigraf-uninstall DESTINATION bin COMPONENT Uninstaller)

# The desktop entry names its launcher by full path, which is known only as the
# installation runs (cmake --install --prefix, the package's /usr).
set(desktop_template ${PROJECT_SOURCE_DIR}/resources/desktop/${LUMIGRAF_APP_ID}.desktop.in)
install(CODE "set(LUMIGRAF_DESKTOP_TEMPLATE \"${desktop_template}\")
set(LUMIGRAF_DESKTOP_STAGING \"${install_staging}\")
set(LUMIGRAF_APP_ID \"${LUMIGRAF_APP_ID}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake)

foreach(size 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/ui/program_icon_${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${LUMIGRAF_APP_ID}.png)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/${LUMIGRAF_APP_ID}.metainfo.xml
               ${install_staging}/${LUMIGRAF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${install_staging}/${LUMIGRAF_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The desktop program's manual page, written by hand: it has no --help to make it from.
set(desktop_manual_page ${install_staging}/lumigraf.1.gz)
add_custom_command(OUTPUT ${desktop_manual_page}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/desktop/lumigraf.1 > ${desktop_manual_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/desktop/lumigraf.1
    COMMENT "Compressing the manual page of lumigraf")
add_custom_target(lumigraf_desktop_manual_page ALL DEPENDS ${desktop_manual_page})
install(FILES ${desktop_manual_page} DESTINATION share/man/man1)

# The manual page of lumigraf-cli, made from its own --help texts as it is built.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    set(manual_page ${CMAKE_BINARY_DIR}/man/lumigraf-cli.1.gz)
    add_custom_command(OUTPUT ${manual_page}
        COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:lumigraf-cli> -DHELP2MAN=${HELP2MAN}
                -DVERSION=${PROJECT_VERSION} -DOUTPUT=${manual_page}
                -P ${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake
        DEPENDS lumigraf-cli ${PROJECT_SOURCE_DIR}/cmake/ManualPage.cmake
        COMMENT "Writing the manual page of lumigraf-cli")
    add_custom_target(lumigraf_manual_page ALL DEPENDS ${manual_page})
    install(FILES ${manual_page} DESTINATION share/man/man1)
else()
    message(STATUS "help2man not found: no manual page for lumigraf-cli")
endif()

# Uninstall.txt goes last: it lists every path installed before it, so its rule is
# added once every folder of the project has added its own.
configure_file(${PROJECT_SOURCE_DIR}/cmake/WriteUninstallList.cmake.in
               ${install_staging}/WriteUninstallList.cmake @ONLY)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL install SCRIPT
               ${install_staging}/WriteUninstallList.cmake COMPONENT Uninstaller)

include(${PROJECT_SOURCE_DIR}/cmake/DebianPackage.cmake)
