# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of engine/, ui/, app/ or cli/ is longer than LIMIT lines: such a file wants
# splitting by concern. Run by ctest (no_file_over_600_lines): cmake -DROOT=<source dir> -P this file.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED LIMIT)
    set(LIMIT 600)
endif()
# Files allowed past the limit for now, each with the reason; the list is meant to stay empty.
# derivative.cpp: its rewrite on an expression graph (issue 24) is still under way; it is split once it lands.
set(allowed engine/calculus/derivative.cpp)
set(long "")
foreach(room engine ui app cli)
    file(GLOB_RECURSE sources ${ROOT}/${room}/*.cpp ${ROOT}/${room}/*.h ${ROOT}/${room}/*.in)
    foreach(source ${sources})
        file(READ ${source} text)
        string(REGEX MATCHALL "\n" ends "${text}")
        list(LENGTH ends lines)
        file(RELATIVE_PATH name ${ROOT} ${source})
        if(lines GREATER LIMIT AND NOT name IN_LIST allowed)
            string(APPEND long "\n  ${name}: ${lines} lines")
        endif()
    endforeach()
endforeach()
if(long)
    message(FATAL_ERROR "Longer than ${LIMIT} lines, split by concern:${long}")
endif()
