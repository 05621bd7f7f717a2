# Run by the installation: writes the desktop menu entry with the launcher's full
# path under the prefix being installed to, and installs it.
set(LAUNCHER "${CMAKE_INSTALL_PREFIX}/bin/lumigraf")
set(entry "${LUMIGRAF_DESKTOP_STAGING}/applications/${LUMIGRAF_APP_ID}.desktop")
configure_file("${LUMIGRAF_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${entry}")
