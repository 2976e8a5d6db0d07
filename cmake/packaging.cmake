# SPDX-License-Identifier: GPL-3.0-or-later
# Installing: the data files, the menu entry, the icons, the software-centre entry, the manual pages and the
# shell completions. The Debian package itself is built from debian/ by `make deb` (scripts/make-deb.sh).
target_compile_definitions(drovane_engine_code PRIVATE DROVANE_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/drovane")
install(FILES ${DROVANE_DATA_DIR}/prime.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/drovane)

# Facts about the project that only its maintainers can give; each is left out wherever it is empty.
set(DROVANE_MAINTAINER "" CACHE STRING "Maintainer of the Debian package, as \"Name <address>\"")
set(DROVANE_HOMEPAGE "" CACHE STRING "Address of the project's home page")
set(DROVANE_SCREENSHOT "" CACHE STRING "Address of a picture of the main window, for the software centre")

set(DROVANE_METAINFO_URLS "")
if(DROVANE_HOMEPAGE)
    set(DROVANE_METAINFO_URLS "  <url type=\"homepage\">${DROVANE_HOMEPAGE}</url>\n")
endif()
set(DROVANE_METAINFO_SCREENSHOTS "")
if(DROVANE_SCREENSHOT)
    string(CONCAT DROVANE_METAINFO_SCREENSHOTS
           "  <screenshots>\n    <screenshot type=\"default\">\n"
           "      <caption>The main window with the history and the list of name completions</caption>\n"
           "      <image>${DROVANE_SCREENSHOT}</image>\n    </screenshot>\n  </screenshots>\n")
endif()
set(DROVANE_METAINFO ${CMAKE_BINARY_DIR}/packaging/${DROVANE_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/${DROVANE_APP_ID}.metainfo.xml.in ${DROVANE_METAINFO} @ONLY)

if(DROVANE_GUI AND TARGET drovane)
    install(FILES ${DROVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/data/${DROVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/drovane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/data/Help.rtf DESTINATION ${CMAKE_INSTALL_DATADIR}/drovane)
    # Menus that show no SVG take the 48x48 picture, rendered from the drawing at build time.
    find_program(DROVANE_RSVG rsvg-convert)
    if(DROVANE_RSVG)
        set(png ${CMAKE_BINARY_DIR}/packaging/icons/48x48/drovane.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/48x48
            COMMAND ${DROVANE_RSVG} --width=48 --height=48 --format=png --output=${png} ${CMAKE_SOURCE_DIR}/data/drovane.svg
            DEPENDS ${CMAKE_SOURCE_DIR}/data/drovane.svg
            COMMENT "Icon drovane.png, 48x48")
        add_custom_target(icon_png ALL DEPENDS ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
    else()
        message(STATUS "rsvg-convert missing: no 48x48 icon (scripts/install-deps.sh gui brings it)")
    endif()
endif()

# Shell completion of options, commands and function names.
install(FILES ${CMAKE_SOURCE_DIR}/data/completion/drovane-calc.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME drovane-calc)
install(FILES ${CMAKE_SOURCE_DIR}/data/completion/_drovane-calc DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# Manual pages. The English ones are written by hand (data/man/en/), the Vietnamese ones made by help2man
# from each program's --help and --version and an include file of extra sections. help2man takes its own
# headings ("TÊN", "MÔ TẢ") from the vi_VN.UTF-8 locale; where the system has not generated it, one is
# compiled into the build tree and reached through LOCPATH. Their date is SOURCE_DATE_EPOCH's when it is
# set (a Debian build sets it from the changelog), so two builds make the same pages.
set(programs drovane-calc)
if(DROVANE_GUI AND TARGET drovane)
    list(APPEND programs drovane)
endif()
foreach(program IN LISTS programs)
    configure_file(${CMAKE_SOURCE_DIR}/data/man/en/${program}.1.in ${CMAKE_BINARY_DIR}/packaging/man/en/${program}.1 @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/man/en/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
find_program(DROVANE_HELP2MAN help2man)
find_program(DROVANE_LOCALEDEF localedef)
find_program(DROVANE_PERL perl)
set(DROVANE_MAN_DIR ${CMAKE_BINARY_DIR}/packaging/man)
set(DROVANE_MAN_PAGES)
if(DROVANE_HELP2MAN AND DROVANE_LOCALEDEF AND DROVANE_PERL)
    set(locale_dir ${CMAKE_BINARY_DIR}/packaging/locale)
    add_custom_command(OUTPUT ${locale_dir}/vi_VN.UTF-8/LC_CTYPE
        COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_dir}
        # localedef answers 1 for warnings about the source it still compiled
        COMMAND ${DROVANE_LOCALEDEF} -i vi_VN -f UTF-8 ${locale_dir}/vi_VN.UTF-8 || test -f ${locale_dir}/vi_VN.UTF-8/LC_CTYPE
        COMMENT "Compiling the vi_VN.UTF-8 locale for help2man")
    # The name line comes from the include file's [TÊN]: help2man would take a --name argument for Latin-1.
    foreach(program IN LISTS programs)
        set(page ${DROVANE_MAN_DIR}/${program}.1)
        set(include ${CMAKE_SOURCE_DIR}/data/man/${program}.h2m)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${DROVANE_MAN_DIR}
            COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${locale_dir}
                    ${DROVANE_HELP2MAN} --no-info --locale=vi_VN.UTF-8 --section=1
                    --include=${include} --output=${page}.raw $<TARGET_FILE:${program}>
            COMMAND ${DROVANE_PERL} ${CMAKE_SOURCE_DIR}/data/man/mend.pl ${page}.raw ${page}
            DEPENDS ${program} ${include} ${locale_dir}/vi_VN.UTF-8/LC_CTYPE ${CMAKE_SOURCE_DIR}/data/man/mend.pl
            COMMENT "Manual page ${program}(1) in Vietnamese")
        list(APPEND DROVANE_MAN_PAGES ${page})
    endforeach()
    add_custom_target(manpages ALL DEPENDS ${DROVANE_MAN_PAGES})
    install(FILES ${DROVANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/vi/man1)
else()
    message(STATUS "help2man or localedef missing: no Vietnamese manual pages (scripts/install-deps.sh test brings them)")
endif()

# `make deb` in the source folder builds the package; this target lets the package test do the same.
add_custom_target(deb
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-deb.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/deb
    USES_TERMINAL
    COMMENT "Debian source and binary packages in ${CMAKE_BINARY_DIR}/deb")

# The package is built from a fresh copy of the sources, so a sanitizer build has nothing to add to it.
# Each part that cannot run on a machine (no debhelper, no network to the archive) skips with its reason.
if(DROVANE_TESTS AND NOT DROVANE_SANITIZE AND NOT DROVANE_FUZZ)
    add_test(NAME package_builds COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check-package.sh ${CMAKE_BINARY_DIR} build)
    # It compiles the whole program with every core: alone, so that the timing of no other test suffers.
    set_tests_properties(package_builds PROPERTIES TIMEOUT 1800 SKIP_RETURN_CODE 77 RUN_SERIAL ON)
    add_test(NAME package_installs COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check-package.sh ${CMAKE_BINARY_DIR} install)
    set_tests_properties(package_installs PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77 DEPENDS package_builds)
endif()
