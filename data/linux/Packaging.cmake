# The Debian package, made by CPack from the install rules above:
#   cmake --build BUILD --target package
# gives orvane2_VERSION-REVISION_ARCH.deb and, with the binaries' debug
# information, orvane2-dbgsym_VERSION-REVISION_ARCH.ddeb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane2)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings of Orvane programmable gaming mice")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane II sets the profiles, resolutions and button functions (clicks, keys,
recorded keyboard macros, typed texts, profile switches) kept in the memory of
an Orvane mouse, updates its firmware and downloads personal logos. orvanectl
does the same from the command line.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the modules the manager loads by file name sit beside it in the program folder
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${ORVANE_INSTALL_FULL_PROGRAM_DIR})
# xdg-open opens the help pages and pictures; udev applies the access rule
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, udev")
# strips the binaries and keeps their debug information, by build id, in a
# package of its own
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/RepairDebugPackage.cmake)
# The maintainer scripts. A postrm of ours also keeps CPack from adding one that
# runs ldconfig, which it does for any library under /usr/lib, private or not.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA)
foreach(script postinst prerm postrm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${script}.in ${CMAKE_CURRENT_BINARY_DIR}/debian/${script} @ONLY)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/${script})
endforeach()
# the autostart entries and sway's snippet lie in /etc: a user's change to them outlives an upgrade
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles "${ORVANE_INSTALL_AUTOSTART_DIR}/${ORVANE_APP_ID}.Tray.desktop\n"
     "${ORVANE_INSTALL_AUTOSTART_DIR}/${ORVANE_APP_ID}.Follow.desktop\n"
     "${ORVANE_INSTALL_SWAY_CONFIG_DIR}/50-orvane2-follow.conf\n")
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/system-language DESTINATION ${ORVANE_INSTALL_PROGRAM_DIR})

# The copyright file and the changelog, whose newest entry names this version.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog newest LIMIT_COUNT 1)
set(package_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${package_version}\\) ")
  message(FATAL_ERROR "data/linux/debian/changelog must begin with an entry for ${package_version}: ${newest}")
endif()
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${changelog}
  COMMAND ${GZIP} -9nf ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
set(package_doc_dir ${ORVANE_INSTALL_DATA_ROOT_DIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}.gz DESTINATION ${package_doc_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${ORVANE_INSTALL_DATA_ROOT_DIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})
include(CPack)
