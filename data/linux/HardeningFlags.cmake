# The hardening Debian builds its own packages with, as dpkg-buildflags gives it
# with every feature on: fortified C library calls, the stack protector, and
# full RELRO with immediate binding (which the defaults leave out). Optimisation
# and debug information stay the build type's; the file prefix map is left out,
# so that debuggers and test messages name the sources where they are.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(orvane_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

orvane_dpkg_buildflags(CPPFLAGS preprocessor)
orvane_dpkg_buildflags(CFLAGS c)
orvane_dpkg_buildflags(CXXFLAGS cxx)
orvane_dpkg_buildflags(LDFLAGS linker)
# the C library's fortified calls need an optimising build, and warn otherwise
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${preprocessor}>" "$<$<COMPILE_LANGUAGE:C>:${c}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxx}>")
add_link_options(${linker})
