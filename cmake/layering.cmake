# Checks the layering of the source tree by its #include lines; run with
#   cmake -DROOT=<source folder> "-DFOLDERS=model;season;..." -P layering.cmake
# (the program's folders; tests, benchmarks, fuzz targets and tools may use
# Qt) and fails, naming each file and what it includes, when
# - a file of model/ or season/ includes a header of another folder of ours;
# - a file of the program outside platform/ and the chart code includes Qt.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT FOLDERS)
    message(FATAL_ERROR "layering.cmake: give -DROOT=<source folder> and -DFOLDERS=<folders>")
endif()

# Where Qt may be included: the windowing layer, the chart code, and the
# image drawing tool that is not part of the program.
set(qt_allowed "^(platform|chart)/|^resources/draw_images\\.cpp$")
set(our_folders "model|season|screens|shell|cli|outlook|resources|platform|chart|tests|bench|fuzz|docs|packaging")

set(faults "")
foreach(folder ${FOLDERS})
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
    foreach(file ${files})
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" included "${line}")
            if(folder MATCHES "^(model|season)$" AND included MATCHES "^\"(${our_folders})/"
               AND NOT included MATCHES "^\"${folder}/")
                list(APPEND faults "${file}: ${folder}/ includes outside itself: ${included}")
            endif()
            if(included MATCHES "^<(Q|qt|q[a-z]+\\.h)" AND NOT file MATCHES "${qt_allowed}")
                list(APPEND faults "${file}: includes Qt outside platform/ and the chart: ${included}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layering is broken:\n  ${text}")
endif()
