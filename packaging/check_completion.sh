#!/usr/bin/env bash
# The completion of dewlet-run answers options and their values:
#   check_completion.sh COMPLETION_FILE
set -euo pipefail
source "$1"
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _dewlet_run
    echo "${COMPREPLY[*]}"
}
status=0
expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    if [ "$got" != "$want" ]; then
        echo "completing '$*': got '$got', want '$want'" >&2
        status=1
    fi
}
expect "--format" dewlet-run --form
expect "--format --forecast" dewlet-run --for
expect "--no-scenarios --no-forecast" dewlet-run --no
expect "--season-plan" dewlet-run --sea
expect "" dewlet-run --plan 2
expect "sunny" dewlet-run --cover s
expect "csv" dewlet-run --format c
expect "hot" dewlet-run SUMMER.MGT --temp h
expect "metric" dewlet-run --units m
expect "" dewlet-run --today 2
expect "--import-weather --import-readings" dewlet-run --import-
expect "--sort" dewlet-run --so
expect "urgency" dewlet-run --summary --sort u
expect "--report" dewlet-run --rep
expect "" dewlet-run --import-weather a.csv --site C
exit $status
