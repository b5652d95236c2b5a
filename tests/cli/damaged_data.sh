#!/usr/bin/env bash
# A damaged data file never changes an answer: for FILE (a data file of BIN_DIR), each of
# three damages (cut by one byte, one byte flipped, removed) in a copy of the programs'
# folder must make trevalk-cli name FILE on standard error, end with status 2, and rate
# the positions of POSITIONS ("MOVES VERDICTS", "-" the empty board, labelled by
# trevalk-solver) exactly as labelled.
#   damaged_data.sh BIN_DIR FILE POSITIONS
set -euo pipefail
bin=$1 file=$2 positions=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

input=$work/input.txt expected=$work/expected.txt
while read -r moves verdicts; do
    if [ "$moves" = "-" ]; then echo >>"$input"; else echo "$moves" >>"$input"; fi
    echo "$moves $verdicts" >>"$expected"
done <"$positions"

failures=0
for damage in cut flipped removed; do
    folder=$work/$damage
    mkdir "$folder"
    cp "$bin/trevalk-cli" "$bin"/book.sbk "$bin"/book.4bk "$bin"/proof.4bk "$bin"/lang.cfg "$folder/"
    target=$folder/$file
    size=$(stat -c %s "$target")
    case $damage in
    cut) truncate -s $((size - 1)) "$target" ;;
    flipped)
        # A byte in the middle of the file: ones' complement of its value.
        offset=$((size / 2))
        byte=$(od -An -tu1 -j "$offset" -N1 "$target" | tr -d ' ')
        printf "$(printf '\\%03o' $((255 - byte)))" |
            dd of="$target" bs=1 seek="$offset" conv=notrunc status=none
        ;;
    removed) rm "$target" ;;
    esac
    status=0
    "$folder/trevalk-cli" rate <"$input" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    if [ "$status" -ne 2 ]; then
        echo "$file $damage: exit status $status, not 2"
        failures=$((failures + 1))
    fi
    if ! grep -q "^trevalk-cli: $file " "$work/err.txt"; then
        echo "$file $damage: not named on standard error:"
        cat "$work/err.txt"
        failures=$((failures + 1))
    fi
    if ! diff "$expected" "$work/out.txt"; then
        echo "$file $damage: answers differ from the solver's (above)"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
