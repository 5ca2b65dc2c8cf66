# bash completion for romwriter: its commands, each one's options and the values they
# take, made from the command line's forms (cmake --build BUILD --target docs).

_romwriter_commands='dump send receive verify batch export import diff backups config'

# A form's options ("" is the program's own), each with what its value is: flag (none),
# file, dir, device, one of the words a|b, or text; the pairs of options that exclude
# each other; and what its arguments are, in order.
_romwriter_form() {
    case $1 in
    '')
        options='--port:device --image:file --pace:text --read-timeout:text --trace:file
                    --load:file --backup-dir:dir --no-backup:flag --dump:file --csv:flag
                    --list-ports:flag --version:flag -h:flag --help:flag'
        excludes='--port:--image --backup-dir:--no-backup --list-ports:--dump
                     --list-ports:--csv --dump:--port --dump:--image --list-ports:--image
                     --dump:--pace --list-ports:--pace --dump:--read-timeout
                     --list-ports:--read-timeout --dump:--trace --list-ports:--trace
                     --dump:--load --list-ports:--load --dump:--backup-dir
                     --list-ports:--backup-dir --dump:--no-backup --list-ports:--no-backup'
        arguments=()
        ;;
    'dump')
        options='--csv:flag -h:flag --help:flag'
        excludes=''
        arguments=(file)
        ;;
    'send')
        options='--port:device --image:file --pace:text --trace:file --passes:text
                    --quiet:flag -h:flag --help:flag'
        excludes='--port:--image'
        arguments=(file)
        ;;
    'receive')
        options='-o:file --port:device --image:file --read-timeout:text --trace:file
                    --wait:text --quiet:flag -h:flag --help:flag'
        excludes='--port:--image'
        arguments=()
        ;;
    'verify')
        options='--port:device --image:file --read-timeout:text --trace:file --wait:text
                    --quiet:flag -h:flag --help:flag'
        excludes='--port:--image'
        arguments=(file)
        ;;
    'batch')
        options='--count:text --verify:flag --log:file --port:device --image:file --pace:text
                    --read-timeout:text --trace:file --passes:text --wait:text --quiet:flag
                    -h:flag --help:flag'
        excludes='--port:--image'
        arguments=(file)
        ;;
    'export')
        options='-o:file --format:profile|plan|chirp|sheet --title:text -h:flag --help:flag'
        excludes=''
        arguments=(file)
        ;;
    'import')
        options='-o:file --quiet:flag --fill:flag --locations-from:text --base:file
                    --range:U|V --step:text --format:profile|plan|chirp -h:flag --help:flag'
        excludes='--base:--range --base:--step --fill:--locations-from'
        arguments=(file)
        ;;
    'diff')
        options='-h:flag --help:flag'
        excludes=''
        arguments=(file file)
        ;;
    'backups')
        options='--last:flag --backup-dir:dir -h:flag --help:flag'
        excludes=''
        arguments=()
        ;;
    'config')
        options='-h:flag --help:flag'
        excludes=''
        arguments=()
        ;;
    esac
}

# What an option's value is in the form read: sets kind ("" when the form has no such option).
_romwriter_kind() {
    local pair
    kind=''
    for pair in $options; do
        if [[ ${pair%%:*} == "$1" ]]; then
            kind=${pair#*:}
            return 0
        fi
    done
}

_romwriter_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$cur")
}

# The serial devices, by kernel name and by the adapter's stable name; another name (a
# link of one's own, a pseudo-terminal) as a file name.
_romwriter_devices() {
    local device
    compopt -o filenames 2>/dev/null
    while IFS= read -r device; do
        [[ $device == "$cur"* ]] && COMPREPLY+=("$device")
    done < <(compgen -G '/dev/tty*'; compgen -G '/dev/serial/by-id/*')
    (( ${#COMPREPLY[@]} > 0 )) || _romwriter_files -f
}

# Completes a value of the kind given; false for a kind that has none (a flag).
_romwriter_value() {
    case $1 in
    ''|flag) return 1 ;;
    file) _romwriter_files -f ;;
    dir) _romwriter_files -d ;;
    device) _romwriter_devices ;;
    text) ;;
    *) mapfile -t COMPREPLY < <(compgen -W "${1//|/ }" -- "$cur") ;;
    esac
    return 0
}

_romwriter() {
    local IFS=$' \t\n'
    local cur=${COMP_WORDS[COMP_CWORD]} at=$COMP_CWORD
    local command='' first=1 option='' kind='' options='' excludes=''
    local -a arguments=()
    COMPREPLY=()

    # A command is the first word, or there is none.
    if (( at > 1 )) && [[ " $_romwriter_commands " == *" ${COMP_WORDS[1]} "* ]]; then
        command=${COMP_WORDS[1]}
        first=2
    elif (( at == 1 )) && [[ $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_romwriter_commands" -- "$cur")
        return 0
    fi
    _romwriter_form "$command"

    # An option's value: --option VALUE, or --option=VALUE (bash splits the word at =).
    if [[ $cur == = ]]; then
        option=${COMP_WORDS[at-1]}
        cur=''
    elif (( at >= 2 )) && [[ ${COMP_WORDS[at-1]} == = ]]; then
        option=${COMP_WORDS[at-2]}
    elif (( at >= 1 )); then
        option=${COMP_WORDS[at-1]}
    fi
    if [[ $option == -* ]]; then
        _romwriter_kind "$option"
        _romwriter_value "$kind" && return 0
    fi

    # What is on the line already: the options given, and how many arguments.
    local given=' ' count=0 i word
    for (( i = first; i < at; i++ )); do
        word=${COMP_WORDS[i]}
        if [[ $word == -*=* ]]; then
            given+="${word%%=*} "
        elif [[ $word == -?* ]]; then
            given+="$word "
            _romwriter_kind "$word"
            if [[ -n $kind && $kind != flag ]]; then
                if [[ ${COMP_WORDS[i+1]-} == = ]]; then
                    i=$(( i + 2 ))
                else
                    i=$(( i + 1 ))
                fi
            fi
        elif [[ $word != = ]]; then
            count=$(( count + 1 ))
        fi
    done

    if [[ $cur != -* ]] && (( count < ${#arguments[@]} )); then
        _romwriter_value "${arguments[count]}"
        return 0
    fi
    [[ -z $cur || $cur == -* ]] || return 0

    # The form's options not given yet, nor excluded by one that is.
    local pair name exclusion one other
    local -a offered=()
    for pair in $options; do
        name=${pair%%:*}
        [[ $given == *" $name "* ]] && continue
        for exclusion in $excludes; do
            one=${exclusion%%:*}
            other=${exclusion#*:}
            [[ $other == "$name" && $given == *" $one "* ]] && continue 2
            [[ $one == "$name" && $given == *" $other "* ]] && continue 2
        done
        offered+=("$name")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
    return 0
}

complete -F _romwriter romwriter
