#!/bin/sh
# The ladder of the computer's strength levels: GAMES games (default 40, colours
# alternating) of every level against the level below it, of the lowest level against
# the blocker (an immediate win, else a block, else a random column), and of every level
# against the centre blocker (an immediate win, else a block, else the free column
# nearest the centre: the simple player a beginner is). Prints one row per pair, from
# the (higher) level's side: wins, draws, losses and the score (wins plus half the
# draws, in per cent). The full strength plays at SECONDS per move (default 0.2); the
# lower levels search to their fixed depths and ignore the time.
# A measurement, not a test: each level should score at least 65% against the one below
# it, the lowest level should lose most of its games to the blocker, the scores against
# the centre blocker should rise with the level, and the two highest levels should win
# at least 90% of their games against it.
# Usage: scripts/ladder.sh [CLI] [GAMES] [SECONDS] [SEED]
#   CLI defaults to build/bin/trevalk-cli (build it first).
set -eu
cd "$(dirname "$0")/.."
cli=${1:-build/bin/trevalk-cli}
games=${2:-40}
seconds=${3:-0.2}
seed=${4:-1}
levels=$("$cli" levels | wc -l)
[ "$levels" -ge 2 ] || { echo "ladder: $cli lists no levels" >&2; exit 2; }
"$cli" levels | sed 's/^/level /'

row() {  # row NAME ARGS...: plays a match and prints its row
    name=$1
    shift
    tally=$(nice -n 5 "$cli" match --games "$games" --colours alternate --time "$seconds" \
        --seed "$seed" "$@" | tail -n 1)
    echo "$tally" | awk -v name="$name" '{
        w = $2; d = $4; l = $6; n = w + d + l
        printf "%-22s %4d %4d %4d %7.1f%%\n", name, w, d, l, n ? 100 * (w + d / 2) / n : 0 }'
}

printf "%-22s %4s %4s %4s %8s\n" "pair" "won" "drawn" "lost" "score"
start=$(date +%s)
row "level 1 - blocker" --level 1 --opponent blocker
low=1
while [ "$low" -lt "$levels" ]; do
    high=$((low + 1))
    row "level $high - level $low" --level "$high" --opponent "level:$low"
    low=$high
done
level=1
while [ "$level" -le "$levels" ]; do
    row "level $level - centre" --level "$level" --opponent centre
    level=$((level + 1))
done
echo "($games games a pair, colours alternating, ${seconds} s per move at full strength," \
    "seed $seed, $(( $(date +%s) - start )) s)"
