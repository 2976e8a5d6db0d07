# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package is compiled and linked with the hardening of dpkg-buildflags (debian/rules). The
# programs built here get the same flags, so that what is tested and measured (bench/peers.sh, whose native
# floors are built in this tree too) starts and runs as the installed programs do: stack protector,
# _FORTIFY_SOURCE, PIE, relro and bindnow. The optimisation and debug levels stay the build type's.
option(DROVANE_PACKAGE_FLAGS "Build with the hardening flags of the Debian package (dpkg-buildflags)" ON)

function(drovane_package_flags)
    if(NOT DROVANE_PACKAGE_FLAGS OR DROVANE_SANITIZE OR DROVANE_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
        return() # the sanitizers bring their own checks; _FORTIFY_SOURCE needs an optimised build
    endif()
    find_program(DROVANE_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT DROVANE_DPKG_BUILDFLAGS)
        message(STATUS "dpkg-buildflags not found: built without the package's hardening flags")
        return()
    endif()
    # The options as debian/rules sets them, read from there so that the two cannot drift apart.
    file(STRINGS ${PROJECT_SOURCE_DIR}/debian/rules options REGEX "^export DEB_BUILD_MAINT_OPTIONS *=")
    string(REGEX REPLACE "^export DEB_BUILD_MAINT_OPTIONS *= *" "" options "${options}")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                                ${DROVANE_DPKG_BUILDFLAGS} --get ${kind}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(STATUS "dpkg-buildflags --get ${kind} failed: built without the package's hardening flags")
            return()
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=|^-fdebug-prefix-map=")
        set(${kind} ${flags})
    endforeach()
    add_compile_options(${CPPFLAGS} ${CXXFLAGS})
    add_link_options(${LDFLAGS})
    list(JOIN CPPFLAGS " " shown_cpp)
    list(JOIN CXXFLAGS " " shown_cxx)
    list(JOIN LDFLAGS " " shown_ld)
    message(STATUS "The package's flags (${options}): ${shown_cpp} ${shown_cxx} ${shown_ld}")
endfunction()
drovane_package_flags()
