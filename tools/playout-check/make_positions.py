#!/usr/bin/env python3
"""Makes a position set of the playout check: random legal games whose side to move wins
or draws, with no four on the board and no immediate win for the side to move, labelled
win or draw by trevalk-solver --weak (with the eight-piece database when --database names
it) and, with --check, labelled again by trevalk-solver without the database: a position
on which the two disagree stops the run.

usage: make_positions.py BIN_DIR COUNT SEED > positions.txt
           (COUNT positions of 12 to 34 moves, won or drawn as they come)
       make_positions.py BIN_DIR --moves 8-12 --won 200 --drawn 50 --seed 2027
                         --database BIN_DIR/book.4bk --check > positions_8_12.txt
           (exactly that many won and drawn positions, in the order drawn)
Each output line is "MOVES LABEL", LABEL "win" or "draw"."""
import argparse
import random
import subprocess
import sys


def has_four(board, col, row, who):
    for dc, dr in ((1, 0), (0, 1), (1, 1), (1, -1)):
        n = 1
        for s in (1, -1):
            c, r = col + dc * s, row + dr * s
            while 0 <= c < 7 and 0 <= r < 6 and board[c][r] == who:
                n += 1
                c, r = c + dc * s, r + dr * s
        if n >= 4:
            return True
    return False


def random_game(rng, length):
    """A random move string of `length` moves that ends no game and leaves the side to
    move without an immediate win, or None."""
    board = [[0] * 6 for _ in range(7)]
    heights = [0] * 7
    moves = ""
    for i in range(length):
        who = 1 if i % 2 == 0 else 2
        cols = [c for c in range(7) if heights[c] < 6]
        col = rng.choice(cols)
        board[col][heights[col]] = who
        if has_four(board, col, heights[col], who):
            return None
        heights[col] += 1
        moves += str(col + 1)
    who = 1 if length % 2 == 0 else 2
    for c in range(7):
        if heights[c] < 6:
            board[c][heights[c]] = who
            wins = has_four(board, c, heights[c], who)
            board[c][heights[c]] = 0
            if wins:
                return None
    return moves


def solve(bin_dir, batch, extra):
    out = subprocess.run([bin_dir + "/trevalk-solver", "--weak"] + extra,
                         input="\n".join(batch) + "\n", capture_output=True, text=True,
                         check=True).stdout
    return [line.split()[:2] for line in out.splitlines()]


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("count", nargs="?", type=int)
    parser.add_argument("seed_pos", nargs="?", type=int)
    parser.add_argument("--moves", default="12-34", help="MIN-MAX moves of a game")
    parser.add_argument("--won", type=int, help="won positions wanted")
    parser.add_argument("--drawn", type=int, help="drawn positions wanted")
    parser.add_argument("--seed", type=int)
    parser.add_argument("--database", help="the eight-piece database for the labels")
    parser.add_argument("--check", action="store_true",
                        help="label again without the database and compare")
    args = parser.parse_args()
    args.seed = args.seed if args.seed is not None else args.seed_pos
    if args.seed is None or (args.count is None) == (args.won is None or args.drawn is None):
        parser.error("give COUNT SEED, or --won, --drawn and --seed")
    return args


def main():
    args = parse_args()
    low, high = (int(x) for x in args.moves.split("-"))
    rng = random.Random(args.seed)
    label_extra = ["--database", args.database] if args.database else []
    seen = set()
    wanted = {"win": args.won, "draw": args.drawn} if args.count is None else None
    kept = {"win": 0, "draw": 0}

    def room(label):
        if wanted is None:
            return kept["win"] + kept["draw"] < args.count
        return kept[label] < wanted[label]

    while room("win") or room("draw"):
        batch = []
        while len(batch) < 50:
            moves = random_game(rng, rng.randint(low, high))
            if moves and moves not in seen:
                seen.add(moves)
                batch.append(moves)
        labels = solve(args.bin_dir, batch, label_extra)
        checks = solve(args.bin_dir, batch, []) if args.check else labels
        for (moves, score), (_, second) in zip(labels, checks):
            if score != second:
                sys.exit(f"{moves}: the solvers disagree ({score} and {second})")
            label = {"1": "win", "0": "draw"}.get(score)
            if label and room(label):
                print(moves, label, flush=True)
                kept[label] += 1


if __name__ == "__main__":
    main()
