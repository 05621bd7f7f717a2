# The Debian package: cpack -G DEB in the build folder. The same layout as an
# installation under /usr, without the uninstaller and its list: a package is removed
# by the package manager. Depends is computed from the programs' libraries.
set(debian_staging ${CMAKE_BINARY_DIR}/debian-staging)
file(MAKE_DIRECTORY ${debian_staging})
file(WRITE ${debian_staging}/changelog.Debian
"lumigraf (${PROJECT_VERSION}-1) unstable; urgency=medium

  * Package built from the project's own tree.

 -- Lumigraf developers <lumigraf@example.org>  Wed, 16 Dec 2026 08:00:00 +0000
")
execute_process(COMMAND gzip -9nf ${debian_staging}/changelog.Debian)
install(FILES ${debian_staging}/changelog.Debian.gz
              ${PROJECT_SOURCE_DIR}/resources/desktop/copyright
        DESTINATION share/doc/lumigraf COMPONENT Debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumigraf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumigraf developers")
set(CPACK_PACKAGE_CONTACT "Lumigraf developers <lumigraf@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watermark batches of photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumigraf puts the same watermark on a whole batch of photographs: text with
placeholders for file name, size, dates and camera data, logo pictures, frames,
cropping, resizing and renaming, designed once and previewed on every picture.
The command line program lumigraf-cli applies the same designs without a
window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Everything but the uninstaller, in one package.
set(CPACK_COMPONENTS_ALL Runtime Debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME lumigraf)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with these faces when Arial and a CJK face are missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-wqy-microhei")
include(CPack)
