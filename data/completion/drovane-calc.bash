# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for drovane-calc: its options, its commands, each command's options and the names of the
# functions (built-in and the user's). Options and commands are read from the program's own --help, the
# functions from --functions-list, so that the completion never lags behind the program.
_drovane_calc() {
    local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
    local program="${COMP_WORDS[0]}" help command="" i
    help="$("$program" --help 2>/dev/null)" || return
    case "$prev" in
        --memory|--functions|--primes|--output)
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        -a|--angle)
            COMPREPLY=($(compgen -W "rad deg grad" -- "$cur"))
            return ;;
        -d|--decimals)
            COMPREPLY=($(compgen -W "$(seq 0 15)" -- "$cur"))
            return ;;
    esac
    local commands
    commands="$(sed -n '/^Lệnh:/,/^$/s/^  \([a-z]\+\) .*/\1/p' <<<"$help")"
    for ((i = 1; i < COMP_CWORD; i++)); do
        if grep -qx -- "${COMP_WORDS[i]}" <<<"$commands"; then
            command="${COMP_WORDS[i]}"
            break
        fi
    done
    if [[ "$cur" == -* ]]; then
        local options
        if [ -n "$command" ]; then
            options="$(grep -E "^  $command " <<<"$help" | grep -o -- '--[a-z][a-z-]*')"
        else
            options="$(grep -E '^ +(-[a-z], )?--' <<<"$help" | grep -o -- '--[a-z][a-z-]*' | sort -u)"
        fi
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [ "$command" = script ]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    local names
    names="$("$program" --functions-list 2>/dev/null | sed 's/[( ].*//')"
    [ -z "$command" ] && names="$commands"$'\n'"$names"
    COMPREPLY=($(compgen -W "$names" -- "$cur"))
}
complete -F _drovane_calc drovane-calc
