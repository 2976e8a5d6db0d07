# SPDX-License-Identifier: GPL-3.0-or-later
# Installing, and the Debian package: `cpack -G DEB` in the build folder. The installed program finds its
# read-only data files through FindDataFile; the user's files live in the XDG folders.
target_compile_definitions(drovane_engine_code PRIVATE DROVANE_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/drovane")
install(FILES ${DROVANE_DATA_DIR}/prime.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/drovane)

set(DROVANE_METAINFO_ID io.github.drovane.Drovane)
set(DROVANE_METAINFO ${CMAKE_BINARY_DIR}/packaging/${DROVANE_METAINFO_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/${DROVANE_METAINFO_ID}.metainfo.xml.in ${DROVANE_METAINFO} @ONLY)
if(DROVANE_GUI AND TARGET drovane)
    install(FILES ${DROVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Manual pages in Vietnamese, made by help2man from each program's --help and --version and an include file
# of extra sections. help2man takes its own headings ("TÊN", "MÔ TẢ") from the vi_VN.UTF-8 locale; where the
# system has not generated it, one is compiled into the build tree and reached through LOCPATH.
find_program(DROVANE_HELP2MAN help2man)
find_program(DROVANE_LOCALEDEF localedef)
find_program(DROVANE_GZIP gzip)
set(DROVANE_MAN_DIR ${CMAKE_BINARY_DIR}/packaging/man)
set(DROVANE_MAN_PAGES)
if(DROVANE_HELP2MAN AND DROVANE_LOCALEDEF AND DROVANE_GZIP)
    set(locale_dir ${CMAKE_BINARY_DIR}/packaging/locale)
    add_custom_command(OUTPUT ${locale_dir}/vi_VN.UTF-8/LC_CTYPE
        COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_dir}
        # localedef answers 1 for warnings about the source it still compiled
        COMMAND ${DROVANE_LOCALEDEF} -i vi_VN -f UTF-8 ${locale_dir}/vi_VN.UTF-8 || test -f ${locale_dir}/vi_VN.UTF-8/LC_CTYPE
        COMMENT "Compiling the vi_VN.UTF-8 locale for help2man")
    set(programs drovane-calc)
    if(DROVANE_GUI AND TARGET drovane)
        list(APPEND programs drovane)
    endif()
    # The name line comes from the include file's [TÊN]: help2man would take a --name argument for Latin-1.
    foreach(program IN LISTS programs)
        set(page ${DROVANE_MAN_DIR}/${program}.1)
        set(include ${CMAKE_SOURCE_DIR}/data/man/${program}.h2m)
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${DROVANE_MAN_DIR}
            COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${locale_dir}
                    ${DROVANE_HELP2MAN} --no-info --locale=vi_VN.UTF-8 --section=1
                    --include=${include} --output=${page} $<TARGET_FILE:${program}>
            COMMAND ${DROVANE_GZIP} -9nf ${page}
            DEPENDS ${program} ${include} ${locale_dir}/vi_VN.UTF-8/LC_CTYPE
            COMMENT "Manual page ${program}(1)")
        list(APPEND DROVANE_MAN_PAGES ${page}.gz)
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${DROVANE_MAN_PAGES})
    install(FILES ${DROVANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    message(STATUS "help2man, localedef or gzip missing: no manual pages (scripts/install-deps.sh test brings them)")
endif()

# What Debian asks of every package: the copyright statement and a changelog, compressed.
set(doc_dir ${CMAKE_BINARY_DIR}/packaging/doc)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog ${doc_dir}/changelog @ONLY)
if(DROVANE_GZIP)
    add_custom_command(OUTPUT ${doc_dir}/changelog.gz
        COMMAND ${DROVANE_GZIP} -9nkf ${doc_dir}/changelog
        DEPENDS ${doc_dir}/changelog)
    add_custom_target(package_docs ALL DEPENDS ${doc_dir}/changelog.gz)
    install(FILES ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The deliberate departures from Debian's rules, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME drovane)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drovane)
set(CPACK_PACKAGE_VENDOR Drovane)
set(CPACK_PACKAGE_CONTACT "Drovane <drovane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vietnamese scientific calculator")
set(CPACK_PACKAGE_DESCRIPTION "Drovane is a desktop scientific calculator whose whole interface is in
Vietnamese: one input line evaluated while typing, a history that lasts
between runs, name completion, an equation and linear-system solver, a
plotter, derivatives, integrals, limits and extrema, base conversion and a
small script language. drovane-calc brings every tool to the terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(DROVANE_TESTS)
    add_test(NAME package_installs COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check-package.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(package_installs PROPERTIES TIMEOUT 300)
endif()
