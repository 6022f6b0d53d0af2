# Checks the layering of the source tree by its #include lines; run with
#   cmake -DROOT=<source folder> "-DFOLDERS=model;io;..." -P layering.cmake
# (the program's folders; tests, benchmarks, fuzz targets and tools may
# include anything) and fails, naming each file, line and include, when a
# file of the program
# - includes a header of ours from a folder its row below does not name
#   (quoted or in angle brackets alike);
# - includes a header of ours by a path with "..", a bare name or an
#   absolute path: every include of ours is "folder/file";
# - includes Qt outside platform/ and the chart code.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT FOLDERS)
    message(FATAL_ERROR "layering.cmake: give -DROOT=<source folder> and -DFOLDERS=<folders>")
endif()

# Who may include whom: each folder, and the folders it may include besides
# itself. "chart.h" is the chart's header alone (plain data), not the rest of
# chart/.
set(may_model "")
set(may_io "")
set(may_season io)
set(may_run season io model)
set(may_outlook run season io model chart.h)
set(may_chart "")
set(may_platform "")
set(may_resources platform)
set(may_screens outlook run season io model platform resources chart.h)
set(may_shell screens outlook run season io model platform resources chart.h)
set(may_cli outlook run season io model chart.h)

# Where Qt may be included: the windowing layer, the chart code, and the
# image drawing tool that is not part of the program.
set(qt_allowed "^(platform|chart)/|^resources/draw_images\\.cpp$")
set(our_folders "model|io|season|run|outlook|chart|platform|resources|screens|shell|cli|tests|bench|fuzz|docs|packaging")

# The line number of the first line of FILE that is LINE; looked up only
# for the lines that are reported, so a clean tree costs one read a file.
function(line_number file line out)
    file(READ ${file} text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR count "${count} + 1")
    set(${out} ${count} PARENT_SCOPE)
endfunction()

# What is wrong with FILE including INCLUDED, given the folders it may
# include; empty when nothing is.
function(include_fault file included allowed out)
    set(${out} "" PARENT_SCOPE)
    if(included MATCHES "^<(Q|qt|q[a-z]+\\.h)")
        if(NOT file MATCHES "${qt_allowed}")
            set(${out} "Qt outside platform/ and the chart" PARENT_SCOPE)
        endif()
        return()
    endif()
    if(NOT included MATCHES "^[\"<]([^\">]*)[\">]")
        set(${out} "not a quoted or bracketed file name" PARENT_SCOPE)
        return()
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(included MATCHES "^<" AND NOT path MATCHES "^(${our_folders})/")
        return()  # a system or library header
    endif()
    if(path MATCHES "(^|/)\\.\\.?(/|$)" OR path MATCHES "^/")
        set(${out} "a path of ours with \".\", \"..\" or a leading \"/\"" PARENT_SCOPE)
    elseif(NOT path MATCHES "^([^/]+)/")
        set(${out} "not of the form \"folder/file\"" PARENT_SCOPE)
    elseif(path STREQUAL "chart/chart.h" AND "chart.h" IN_LIST allowed)
        return()
    elseif(NOT CMAKE_MATCH_1 IN_LIST allowed)
        set(to "${CMAKE_MATCH_1}")
        string(REGEX MATCH "^[^/]+" from "${file}")
        set(${out} "${from}/ may not include ${to}/" PARENT_SCOPE)
    endif()
endfunction()

set(faults "")
foreach(folder ${FOLDERS})
    if(NOT DEFINED may_${folder})
        message(FATAL_ERROR "layering.cmake: no row for the folder ${folder}/")
    endif()
    set(allowed ${folder} ${may_${folder}})
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
    foreach(file ${files})
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" included "${line}")
            string(STRIP "${included}" included)
            include_fault("${file}" "${included}" "${allowed}" reason)
            if(reason)
                line_number(${ROOT}/${file} "${line}" number)
                list(APPEND faults "${file}:${number}: ${included}: ${reason}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layering is broken:\n  ${text}")
endif()
