# SPDX-License-Identifier: GPL-3.0-or-later
# drovane_soname(VAR target-or-file): the soname of a shared library, as the dynamic loader is asked for it
# when a program opens the library itself (dlopen) instead of naming it among what it needs at start.
function(drovane_soname var library)
    set(file "${library}")
    if(TARGET ${library})
        get_target_property(file ${library} IMPORTED_LOCATION)
        if(NOT file)
            get_target_property(configs ${library} IMPORTED_CONFIGURATIONS)
            list(GET configs 0 config)
            get_target_property(file ${library} IMPORTED_LOCATION_${config})
        endif()
    endif()
    if(NOT CMAKE_READELF)
        find_program(CMAKE_READELF readelf REQUIRED)
    endif()
    execute_process(COMMAND ${CMAKE_READELF} -d "${file}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
        message(FATAL_ERROR "no soname in ${file} (${library}): a shared library is needed")
    endif()
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
