# Run by CPack after it made the packages. CMake's debug package lists its files
# in md5sums by their path in CPack's staging folder, so dpkg --verify and
# debsums report each of them missing; this rewrites the list relative to the
# root, as dpkg expects, and puts it back into the package in place.
find_program(AR ar REQUIRED)
find_program(TAR tar REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/debug-package-control)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/control)
  execute_process(COMMAND ${AR} t ${package} OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "control\\.tar[.a-z]*" member "${members}")
  execute_process(COMMAND ${AR} x ${package} ${member} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${TAR} -xf ../${member} WORKING_DIRECTORY ${work}/control COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${work}/control/md5sums sums)
  string(REGEX REPLACE "([0-9a-f]+  )/[^\n]*-dbgsym/" "\\1" sums "${sums}")
  file(WRITE ${work}/control/md5sums "${sums}")
  execute_process(COMMAND ${TAR} --auto-compress --owner=0 --group=0 --numeric-owner -cf ../${member} .
                  WORKING_DIRECTORY ${work}/control COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${AR} r ${package} ${member} WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
endforeach()
