"""Games for the review's checks: random finished games from a seed, and games that
trevalk-cli match plays against the perfect opponent."""

import random
import subprocess

WIDTH, HEIGHT = 7, 6


def wins(board, column, row, colour):
    """Would colour on (column, row) complete four? board[column] lists the discs from
    the bottom."""
    def at(c, r):
        if 0 <= c < WIDTH and 0 <= r < len(board[c]):
            return board[c][r]
        return None

    for dc, dr in ((1, 0), (0, 1), (1, 1), (1, -1)):
        run = 1
        for sign in (1, -1):
            c, r = column + sign * dc, row + sign * dr
            while at(c, r) == colour:
                run += 1
                c, r = c + sign * dc, r + sign * dr
        if run >= 4:
            return True
    return False


def random_game(rng, careful=False):
    """A finished game (a four or a full board) of random moves, as a move string. With
    careful, each side takes an immediate win and blocks an immediate threat when it can,
    which makes the games longer."""
    board = [[] for _ in range(WIDTH)]
    moves = []
    colour = 0
    while True:
        legal = [c for c in range(WIDTH) if len(board[c]) < HEIGHT]
        if not legal:
            return "".join(moves)
        column = rng.choice(legal)
        if careful:
            own = [c for c in legal if wins(board, c, len(board[c]), colour)]
            theirs = [c for c in legal if wins(board, c, len(board[c]), 1 - colour)]
            if own:
                column = own[0]
            elif theirs:
                column = theirs[0]
        won = wins(board, column, len(board[column]), colour)
        board[column].append(colour)
        moves.append(str(column + 1))
        if won:
            return "".join(moves)
        colour = 1 - colour


def random_games(count, seed, careful=False):
    rng = random.Random(seed)
    return [random_game(rng, careful) for _ in range(count)]


def match_games(bin_dir, count, seed, seconds=0.05):
    """Games of trevalk-cli match (colours alternating) against the perfect opponent."""
    out = subprocess.run(
        [f"{bin_dir}/trevalk-cli", "match", "--games", str(count), "--colours", "alternate",
         "--time", str(seconds), "--seed", str(seed)],
        check=True, capture_output=True, text=True).stdout
    return [line.split()[3] for line in out.splitlines() if line.startswith("GAME ")]
