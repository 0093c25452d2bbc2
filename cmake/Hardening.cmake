# Debian's hardening flags for optimised builds, as a Debian package build
# would get them: fortified C library calls (-D_FORTIFY_SOURCE=2), stack
# protection, and a read-only relocation table bound at start (-z relro -z now).
# The optimisation and debug levels stay those of the build type.
find_program(ZELVOR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(zelvor_debian_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${ZELVOR_DPKG_BUILDFLAGS} --get ${variable}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

zelvor_debian_flags(CPPFLAGS cpp_flags)
zelvor_debian_flags(CXXFLAGS cxx_flags)
zelvor_debian_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${ld_flags})
