# Runs the layering check on tests/data/layering, a tree that breaks each of
# its rules once, and fails unless it reports exactly these faults:
#   cmake -DROOT=<source folder> "-DFOLDERS=..." -P layering_test.cmake
set(expected
    "model/outside.cpp:2: \"io/common.h\": model/ may not include io/"
    "io/outside.cpp:2: \"season/record.h\": io/ may not include season/"
    "season/outside.h:2: \"run/run_model.h\": season/ may not include run/"
    "run/outside.cpp:2: <outlook/outlook.h>: run/ may not include outlook/"
    "outlook/outside.cpp:2: \"chart/chart.cpp\": outlook/ may not include chart/"
    "outlook/qt.h:2: <QtCore/QList>: Qt outside platform/ and the chart"
    "chart/outside.cpp:2: \"io/numtext.h\": chart/ may not include io/"
    "platform/outside.cpp:2: \"resources/ids.h\": platform/ may not include resources/"
    "resources/outside.cpp:2: \"screens/dialogs.h\": resources/ may not include screens/"
    "screens/outside.cpp:2: \"shell/mainwin.h\": screens/ may not include shell/"
    "shell/outside.cpp:2: \"cli/options.h\": shell/ may not include cli/"
    "shell/qt.cpp:2: <QString>: Qt outside platform/ and the chart"
    "cli/bare.cpp:2: \"options.h\": not of the form \"folder/file\""
    "cli/dots.cpp:2: \"outlook/../screens/dialogs.h\": a path of ours with \".\", \"..\" or a leading \"/\""
    "cli/macro.cpp:2: CLI_HEADER: not a quoted or bracketed file name"
    "cli/outside.cpp:4: \"platform/win.h\": cli/ may not include platform/")

execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT}/tests/data/layering "-DFOLDERS=${FOLDERS}"
            -P ${ROOT}/cmake/layering.cmake
    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
if(status EQUAL 0)
    message(FATAL_ERROR "The layering check passed a tree that breaks every rule")
endif()
string(REGEX MATCHALL "\n    [^\n]+" found "${report}")
list(TRANSFORM found STRIP)
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
    list(JOIN found "\n  " found_text)
    list(JOIN expected "\n  " expected_text)
    message(FATAL_ERROR "The layering check reported\n  ${found_text}\ninstead of\n  ${expected_text}")
endif()
