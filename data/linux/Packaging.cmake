# The Debian package, made by CPack from the install rules above:
#   cmake --build BUILD --target package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane2)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Settings of Orvane programmable gaming mice")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane II sets the profiles, resolutions and button functions (clicks, keys, recorded\nkeyboard macros, typed texts, profile switches) kept in the memory of an Orvane mouse,\nupdates its firmware and downloads personal logos. orvanectl does the same from the\ncommand line.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the modules the manager loads by file name sit beside it in the program folder
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX})
# xdg-open opens the help pages and pictures; udev applies the access rule
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, udev")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/postinst.in ${CMAKE_CURRENT_BINARY_DIR}/debian/postinst @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/prerm.in ${CMAKE_CURRENT_BINARY_DIR}/debian/prerm @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_BINARY_DIR}/debian/postinst ${CMAKE_CURRENT_BINARY_DIR}/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/system-language DESTINATION .)
include(CPack)
