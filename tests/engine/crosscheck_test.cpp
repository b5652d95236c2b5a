// Cross-check of the search against a plain game solver written here: on end-game
// positions from random play, a search to the end of the game must agree with exhaustive
// minimax: the same value (quickest win, slowest loss) with the full window, and the right
// bound with the windows of the analysis, each search meeting the bounds stored by the
// ones before it.
#include <cstdio>
#include <random>
#include <string>

#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

// A small, independent model of the game: cells[column][height], height 0 at the bottom.
class Solver {
  public:
    explicit Solver(const std::string& moves) {
        for (const char m : moves) Play(m - '1');
    }

    int ToMove() const { return count_ % 2 == 0 ? 1 : -1; }
    bool Playable(int c) const { return height_[c] < 6; }

    // Would a piece of side dropped into column c complete four?
    bool Wins(int c, int side) const {
        const int h = height_[c];
        static constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& d : dirs) {
            int run = 1;
            for (const int sign : {1, -1}) {
                int x = c + sign * d[0], y = h + sign * d[1];
                while (x >= 0 && x < 7 && y >= 0 && y < 6 && cells_[x][y] == side) {
                    ++run;
                    x += sign * d[0];
                    y += sign * d[1];
                }
            }
            if (run >= 4) return true;
        }
        return false;
    }

    bool HasPlayableWin(int side) const {
        for (int c = 0; c < 7; ++c)
            if (Playable(c) && Wins(c, side)) return true;
        return false;
    }

    // Is there a four on the board already?
    bool GameOver() const {
        for (int c = 0; c < 7; ++c)
            for (int h = 0; h < 6; ++h) {
                const int side = cells_[c][h];
                if (side == 0) continue;
                static constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
                for (const auto& d : dirs) {
                    int n = 1;
                    while (n < 4) {
                        const int x = c + n * d[0], y = h + n * d[1];
                        if (x < 0 || x >= 7 || y < 0 || y >= 6 || cells_[x][y] != side) break;
                        ++n;
                    }
                    if (n == 4) return true;
                }
            }
        return false;
    }

    // +1 the side to move wins, 0 draw, -1 it loses; exhaustive negamax with alpha-beta.
    int Solve(int alpha = -1, int beta = 1) {
        const int side = ToMove();
        if (count_ == 42) return 0;
        for (int c = 0; c < 7; ++c)
            if (Playable(c) && Wins(c, side)) return 1;
        int best = -1;
        static constexpr int order[7] = {3, 2, 4, 1, 5, 0, 6};
        for (const int c : order) {
            if (!Playable(c)) continue;
            Play(c);
            const int v = -Solve(-beta, -alpha);
            Undo(c);
            if (v > best) best = v;
            if (best > alpha) alpha = best;
            if (alpha >= beta) break;
        }
        return best;
    }

    // The value on the search's scale for the side to move at ply ply: 1000 - P for a
    // four completed by the side to move at ply P (the quickest win counts), P - 1000
    // for a loss to a four at ply P (the slowest loss counts), 0 for a draw.
    int Exact(int ply, int alpha = -1000, int beta = 1000) {
        const int side = ToMove();
        for (int c = 0; c < 7; ++c)
            if (Playable(c) && Wins(c, side)) return 1000 - ply;
        if (count_ == 42) return 0;
        static constexpr int order[7] = {3, 2, 4, 1, 5, 0, 6};
        int best = -1000;
        for (const int c : order) {
            if (!Playable(c)) continue;
            Play(c);
            const int v = -Exact(ply + 1, -beta, -alpha);
            Undo(c);
            if (v > best) best = v;
            if (best > alpha) alpha = best;
            if (alpha >= beta) break;
        }
        return best;
    }

  private:
    void Play(int c) {
        cells_[c][height_[c]++] = ToMove();
        ++count_;
    }
    void Undo(int c) {
        cells_[c][--height_[c]] = 0;
        --count_;
    }

    int cells_[7][6] = {};
    int height_[7] = {};
    int count_ = 0;
};

int Sign(int32_t v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

class CrossCheckTest : public EngineTest {};

TEST_F(CrossCheckTest, FullDepthSearchAgreesWithExhaustiveMinimaxNearTheEnd) {
    constexpr int kPositions = 400;
    constexpr int kMaxEmpty = 12;
    constexpr int kMinEmpty = 8;
    std::mt19937 rng(20240917);
    int checked = 0;
    int results[3] = {0, 0, 0};  // losses, draws, wins for the side to move

    while (checked < kPositions) {
        // Random play up to the chosen number of empty squares; games that end early,
        // positions with an immediate win for the side to move or an open threat of
        // the opponent are left out.
        const int empty = kMinEmpty + static_cast<int>(rng() % (kMaxEmpty - kMinEmpty + 1));
        std::string moves;
        Solver game("");
        bool usable = true;
        while (static_cast<int>(moves.size()) < 42 - empty) {
            int c;
            do c = static_cast<int>(rng() % 7);
            while (!game.Playable(c));
            moves.push_back(static_cast<char>('1' + c));
            game = Solver(moves);
            if (game.GameOver()) {
                usable = false;
                break;
            }
        }
        if (!usable) continue;
        const int side = game.ToMove();
        if (game.HasPlayableWin(side) || game.HasPlayableWin(-side)) continue;

        const int expected = game.Solve();
        const int exact = game.Exact(1);

        ASSERT_TRUE(SetupPosition(pos, moves.c_str())) << moves;
        flags.evalDisabled = true;
        settings.bookEnabled = false;
        ClearHashTable(engine, false);
        const PositionSnapshot before = PositionSnapshot::Take(pos);
        const int32_t colour = ColourToMove();
        ASSERT_EQ(colour, side);
        const int32_t lastColumn = moves.back() - '0';
        const uint32_t horizon = 43 - pos.moveCount;

        // The windows the analysis uses, one after the other on one table, so that each
        // search meets the bounds the earlier ones stored; last the full window.
        const int32_t narrow = SearchRoot(colour, -1, 1, lastColumn, horizon);
        EXPECT_EQ(Sign(narrow), expected)
            << "moves " << moves << ": window (-1, 1) gives " << narrow;
        const int32_t winWindow = SearchRoot(colour, 950, 1000, lastColumn, horizon);
        if (exact > 950) {
            EXPECT_EQ(winWindow, exact) << "moves " << moves << ": window (950, 1000)";
        } else {
            EXPECT_LE(winWindow, 950) << "moves " << moves << ": window (950, 1000)";
        }
        const int32_t lossWindow = SearchRoot(colour, -1000, -950, lastColumn, horizon);
        if (exact < -950) {
            EXPECT_EQ(lossWindow, exact) << "moves " << moves << ": window (-1000, -950)";
        } else {
            EXPECT_GE(lossWindow, -950) << "moves " << moves << ": window (-1000, -950)";
        }
        const int32_t v = SearchRoot(colour, -1000, 1000, lastColumn, horizon);
        EXPECT_EQ(Sign(v), expected) << "moves " << moves << ": search value " << v;
        if (expected > 0) {
            EXPECT_GT(v, 950) << "moves " << moves;
        } else if (expected < 0) {
            EXPECT_LT(v, -950) << "moves " << moves;
        }
        EXPECT_EQ(v, exact) << "moves " << moves;
        EXPECT_TRUE(PositionSnapshot::Take(pos) == before) << "moves " << moves;
        ++results[expected + 1];
        ++checked;
    }
    std::printf("[ cross-check ] %d positions: %d won, %d drawn, %d lost for the side to move\n",
                checked, results[2], results[1], results[0]);
}

}  // namespace
}  // namespace trevalk::testing
