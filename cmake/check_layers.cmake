# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an include that points up the ladder of rooms (README, "How the code is laid out"): a file may
# include its own room and the rooms on lower rungs only. Rooms on one rung stay apart. Run by ctest
# (includes_point_down): cmake -DROOT=<source dir> -P this file.
cmake_minimum_required(VERSION 3.25)
set(ladder
    "engine/core"
    "engine/text"
    "engine/store"
    "engine/session"
    "engine/numtools engine/plot engine/calculus"
    "engine/script"
    "engine/commands"
    "cli"
    "ui"
    "app")
set(rung 0)
set(rooms "")
foreach(step ${ladder})
    string(REPLACE " " ";" step "${step}")
    foreach(room ${step})
        string(REPLACE "/" "_" key "${room}")
        set(rung_${key} ${rung})
        list(APPEND rooms ${room})
    endforeach()
    math(EXPR rung "${rung} + 1")
endforeach()

# The room of a path from the repository root: engine/<room>/... or the top folder.
function(room_of path out)
    if(path MATCHES "^engine/([a-z_]+)/")
        set(${out} "engine/${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^([a-z_]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

set(wrong "")
foreach(top engine cli ui app)
    file(GLOB_RECURSE sources ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h ${ROOT}/${top}/*.in)
    foreach(source ${sources})
        file(RELATIVE_PATH name ${ROOT} ${source})
        room_of(${name} from)
        if(NOT from IN_LIST rooms)
            string(APPEND wrong "\n  ${name}: in no room of the ladder")
            continue()
        endif()
        string(REPLACE "/" "_" fromKey "${from}")
        file(STRINGS ${source} includes REGEX "^#include \"")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
            room_of(${included} to)
            if(NOT to IN_LIST rooms OR to STREQUAL from)
                continue()
            endif()
            string(REPLACE "/" "_" toKey "${to}")
            if(NOT rung_${toKey} LESS rung_${fromKey})
                string(APPEND wrong "\n  ${name} includes ${included}: ${to} is not below ${from}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(wrong)
    message(FATAL_ERROR "Includes that point up the ladder of rooms:${wrong}")
endif()
