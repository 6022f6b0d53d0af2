# bash completion for dewlet-run
_dewlet_run() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --data|--trace) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --forecast) COMPREPLY=($(compgen -f -X '!*.[cC][sS][vV]' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --import-weather|--import-readings) COMPREPLY=($(compgen -f -X '!*.[cC][sS][vV]' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --units) COMPREPLY=($(compgen -W "metric us" -- "$cur")); return ;;
        --cover) COMPREPLY=($(compgen -W "sunny mostly-cloudy cloudy" -- "$cur")); return ;;
        --temp) COMPREPLY=($(compgen -W "hot mild cold" -- "$cur")); return ;;
        --format) COMPREPLY=($(compgen -W "table csv json" -- "$cur")); return ;;
        --sort) COMPREPLY=($(compgen -W "urgency file" -- "$cur")); return ;;
        --report) COMPREPLY=($(compgen -f -X '!*.[hH][tT][mM][lL]' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --chart) COMPREPLY=($(compgen -f -X '!*.[pPsS][nNvV][gG]' -- "$cur") $(compgen -d -- "$cur")); return ;;
        --today|--chart-size|--columns|--plan|--until|--site) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--data --cover --temp --today --format --units --chart --chart-size --summary --sort --report --no-scenarios --trace --forecast --no-forecast --plan --season-plan --until --import-weather --import-readings --keep-existing --units --columns --site --help --version" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -X '!*.[mM][gG][tT]' -- "$cur") $(compgen -d -- "$cur"))
    fi
}
complete -o filenames -F _dewlet_run dewlet-run
