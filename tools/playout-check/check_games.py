#!/usr/bin/env python3
"""Checks the games of trevalk-cli match or playout move by move with trevalk-solver:
the win/draw/loss value of every position of a game, for the computer. A move of the
opponent that raises it gives a result away; a move of the computer that lowers it gives
one back, which a perfect computer never does.

usage: check_games.py BIN_DIR --computer yellow|red [--database FILE] < games
The games are the output of match (lines "GAME i RESULT MOVES") or playout (lines
"MOVES RESULT GAME"; the computer is the side to move of MOVES, --computer is ignored).
Prints one line per game with the moves where the value changed, then a summary; exits
1 when the computer gave a result back in any game."""
import argparse
import subprocess
import sys


def weak_values(bin_dir, database, positions):
    """Win (1), draw (0) or loss (-1) of the side to move of every move string."""
    extra = ["--database", database] if database else []
    out = subprocess.run([bin_dir + "/trevalk-solver", "--weak"] + extra,
                         input="".join(p + "\n" for p in positions), capture_output=True,
                         text=True, check=True).stdout
    values = {}
    # One line per position, in order ("MOVES SCORE"; the empty board's line is " SCORE").
    for position, line in zip(positions, out.splitlines()):
        last = line.split()[-1]
        if last != "invalid":
            values[position] = int(last)
    return values


def read_games(lines, computer):
    """(computer's first move index parity, start, whole game) of every game."""
    games = []
    for line in lines:
        parts = line.split()
        if len(parts) >= 4 and parts[0] == "GAME":
            games.append((0 if computer == "yellow" else 1, 0, parts[3], parts[2]))
        elif len(parts) >= 3 and parts[1] in ("won", "drawn", "lost"):
            start = len(parts[0]) if parts[0] != "-" else 0
            games.append((start % 2, start, parts[2], parts[1]))
    return games


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--computer", default="yellow")
    parser.add_argument("--database")
    args = parser.parse_args()
    games = read_games(sys.stdin.read().splitlines(), args.computer)
    prefixes = sorted({g[:k] for _, start, g, _ in games for k in range(start, len(g) + 1)})
    values = weak_values(args.bin_dir, args.database, prefixes)

    gave_away = gave_back = 0
    for index, (parity, start, game, result) in enumerate(games, 1):
        events = []
        previous = None
        for k in range(start, len(game) + 1):
            value = values.get(game[:k])
            if value is None:
                break  # the game is over: the last move completed four
            mine = value if k % 2 == parity else -value
            if previous is not None and mine != previous:
                mover = "computer" if (k - 1) % 2 == parity else "opponent"
                events.append((mover, k, previous, mine))
            previous = mine
        gave_away += any(mover == "opponent" for mover, _, _, _ in events)
        gave_back += any(mover == "computer" for mover, _, _, _ in events)
        text = " ".join(f"{m}@{k}:{a:+d}->{b:+d}" for m, k, a, b in events)
        print(f"game {index} {result} {game} {text or 'no change'}")
    print(f"{len(games)} games: the opponent gave a result away in {gave_away}, "
          f"the computer gave one back in {gave_back}")
    sys.exit(1 if gave_back else 0)


if __name__ == "__main__":
    main()
