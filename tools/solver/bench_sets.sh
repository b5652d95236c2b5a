#!/usr/bin/env bash
# Runs trevalk-solver over the benchmark sets and the empty board, checks every score against
# the published one and prints, as a Markdown table, the positions searched and the time
# (processor and wall clock) per set; alone beside the published figures, or side by side
# with another solver given with -c, the two run alternately.
#
# Usage: tools/solver/bench_sets.sh [-s SOLVER] [-d POSITIONS_DIR] [-k STRIDE] [-n LINES]
#                                   [-t THREADS] [-H MB] [-c OTHER] [-r ROUNDS] [SET...]
#   -s SOLVER         the trevalk-solver program (default: build-solver/bin/trevalk-solver)
#   -d POSITIONS_DIR  folder of the Test_* files (default: reference/positions)
#   -k STRIDE         measure Test_L1_R3 on every STRIDE-th line only (default 10; 1 for all)
#   -n LINES          only the first LINES positions of each set
#   -t THREADS        trevalk-solver --threads (default 1)
#   -H MB             trevalk-solver --hash, the table in MiB (default 64)
#   -c OTHER          another solver to compare with: a program that reads move strings as
#                     trevalk-solver does (digits 1 to 7, one position a line, anything after
#                     a blank ignored), prints "MOVES SCORE" for each and, as the last line
#                     on standard error, its figures for the whole run in the form
#                     "... W s wall, P s processor, N positions" (tools/solver/README.md
#                     describes such a driver for the solver c4)
#   -r ROUNDS         runs of each set; the median is shown (default 3 for the quick sets
#                     and 1 for the others, 3 for every set with -c)
#   SET               sets to run: L3_R1 L2_R1 L2_R2 L1_R1 L1_R2 L1_R3, or empty (the
#                     empty board, score 1); default: the six sets
#
# Times are each program's own measure of its searches (without starting up and setting up
# its table), in processor time (hardly affected by other programs running at the same
# time, and with several threads the sum of them all) and on the wall clock. Scores that
# differ from the published ones are counted in the column "correct"; the script then
# exits with 1.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
solver="$repo/build-solver/bin/trevalk-solver"
positions="$repo/reference/positions"
stride=10
lines=""
threads=1
hash=64
other=""
rounds=""
while getopts "s:d:k:n:t:H:c:r:h" option; do
    case "$option" in
        s) solver="$OPTARG" ;;
        d) positions="$OPTARG" ;;
        k) stride="$OPTARG" ;;
        n) lines="$OPTARG" ;;
        t) threads="$OPTARG" ;;
        H) hash="$OPTARG" ;;
        c) other="$OPTARG" ;;
        r) rounds="$OPTARG" ;;
        *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(L3_R1 L2_R1 L2_R2 L1_R1 L1_R2 L1_R3)
[ -x "$solver" ] || { echo "bench_sets.sh: no program $solver (-s)" >&2; exit 2; }
[ -z "$other" ] || [ -x "$other" ] || { echo "bench_sets.sh: no program $other (-c)" >&2; exit 2; }

# Published mean time per position, in microseconds.
declare -A published=([L3_R1]=4.6 [L2_R1]=37 [L2_R2]=3200 [L1_R1]=250 [L1_R2]=97000
                      [L1_R3]=5500000)
declare -A quick=([L3_R1]=1 [L2_R1]=1 [L1_R1]=1)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Microseconds in a readable unit.
readable() {
    awk -v us="$1" 'BEGIN {
        if (us < 1000) printf "%.1f µs", us;
        else if (us < 1000000) printf "%.2f ms", us / 1000;
        else printf "%.2f s", us / 1000000 }'
}

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}

# Runs one program over a sample: sets wall and cpu (seconds), nodes and correct.
run() {
    local program="$1" sample="$2" summary
    if [ "$program" = "$solver" ]; then
        "$solver" --threads "$threads" --hash "$hash" --stats < "$sample" > "$work/out" \
            2> "$work/stats"
        summary=$(grep -E '^stats: [0-9]+ lines' "$work/stats")
        # The means, in microseconds, are more precise than the totals.
        local count mean
        count=$(sed -E 's/^stats: ([0-9]+) lines.*/\1/' <<< "$summary")
        mean=$(sed -E 's/.*mean ([0-9.]+) us a line.*/\1/' <<< "$summary")
        wall=$(awk -v m="$mean" -v c="$count" 'BEGIN { printf "%.6f", m * c / 1e6 }')
        mean=$(sed -E 's/.*\(([0-9.]+) us processor\).*/\1/' <<< "$summary")
        cpu=$(awk -v m="$mean" -v c="$count" 'BEGIN { printf "%.6f", m * c / 1e6 }')
        nodes=$(sed -E 's/.*, ([0-9]+) positions,.*/\1/' <<< "$summary")
    else
        "$program" < "$sample" > "$work/out" 2> "$work/stats"
        summary=$(tail -n 1 "$work/stats")
        wall=$(sed -E 's/.*[^0-9.]([0-9.]+) s wall.*/\1/' <<< "$summary")
        cpu=$(sed -E 's/.*[^0-9.]([0-9.]+) s processor.*/\1/' <<< "$summary")
        nodes=$(sed -E 's/.*[^0-9]([0-9]+) positions.*/\1/' <<< "$summary")
    fi
    correct=$(paste -d'|' "$sample" "$work/out" | awk -F'|' '$1 == $2' | wc -l)
}

failed=0
if [ -z "$other" ]; then
    echo "| set | positions | correct | searched | mean (wall) | mean (processor) | published | ratio (wall) | ratio (processor) |"
    echo "|---|---|---|---|---|---|---|---|---|"
else
    echo "| set | positions | correct | searched | other searched | processor | other processor | ratio | wall | other wall | ratio |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|"
fi
for set in "${sets[@]}"; do
    sample="$work/$set"
    label=""
    if [ "$set" = empty ]; then
        echo " 1" > "$sample"
        label="empty board"
    else
        file="$positions/Test_$set"
        [ -r "$file" ] || { echo "bench_sets.sh: cannot read $file" >&2; exit 2; }
        label="Test_$set"
        if [ "$set" = L1_R3 ] && [ "$stride" -gt 1 ]; then
            awk -v k="$stride" 'NR % k == 1' "$file" > "$sample"
            label+=" (every ${stride}th line)"
        else
            cp "$file" "$sample"
        fi
    fi
    if [ -n "$lines" ]; then
        head -n "$lines" "$sample" > "$sample.head"
        mv "$sample.head" "$sample"
        label+=" (first $lines)"
    fi
    count=$(wc -l < "$sample")

    n="$rounds"
    if [ -z "$n" ]; then
        n=1
        if [ -n "$other" ] || [ -n "${quick[$set]:-}" ]; then n=3; fi
    fi
    walls=() cpus=() owalls=() ocpus=()
    for _ in $(seq "$n"); do
        run "$solver" "$sample"
        walls+=("$wall") cpus+=("$cpu") searched=$nodes ok=$correct
        if [ -n "$other" ]; then
            run "$other" "$sample"
            owalls+=("$wall") ocpus+=("$cpu") osearched=$nodes ook=$correct
        fi
    done
    [ "$ok" -eq "$count" ] || failed=1
    wall=$(median "${walls[@]}")
    cpu=$(median "${cpus[@]}")
    if [ -z "$other" ]; then
        mean() { awk -v s="$1" -v c="$count" 'BEGIN { print s * 1e6 / c }'; }
        if [ -n "${published[$set]:-}" ]; then
            pub="${published[$set]}"
            echo "| $label | $count | $ok/$count | $searched | $(readable "$(mean "$wall")") |" \
                 "$(readable "$(mean "$cpu")") | $(readable "$pub") |" \
                 "$(ratio "$(mean "$wall")" "$pub") | $(ratio "$(mean "$cpu")" "$pub") |"
        else
            echo "| $label | $count | $ok/$count | $searched | $(readable "$(mean "$wall")") |" \
                 "$(readable "$(mean "$cpu")") | - | - | - |"
        fi
    else
        [ "$ook" -eq "$count" ] || echo "bench_sets.sh: the other solver got $ook of $count right on $label" >&2
        owall=$(median "${owalls[@]}")
        ocpu=$(median "${ocpus[@]}")
        echo "| $label | $count | $ok/$count | $searched | $osearched | ${cpu} s | ${ocpu} s |" \
             "$(ratio "$cpu" "$ocpu") | ${wall} s | ${owall} s | $(ratio "$wall" "$owall") |"
    fi
done
if [ -n "$other" ]; then
    echo
    echo "Medians of $n alternating rounds; trevalk-solver --threads $threads --hash $hash."
fi
exit "$failed"
