// The shipped eight-piece database (data/book.4bk) against the UCI Connect-4 data set it
// was built from, looked up through the engine's own keys and DatabaseValue().
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/bookfiles.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/engine.h"

namespace trevalk {
namespace {

constexpr size_t kDataLines = 67557;
// Every 97th line: some 700 positions with wins, losses and draws among them.
constexpr size_t kSampleStep = 97;

struct DataLine {
    // squares[column - 1][digit - 1]: 'x', 'o' or 'b'; the digit counts rows from the
    // bottom, so it sits on the engine's row 7 - digit.
    char squares[7][6];
    std::string result;  // "win", "loss" or "draw" for x, the first player (yellow)
    size_t number;       // 1-based line of the file
};

std::vector<DataLine> ReadDataLines() {
    std::vector<DataLine> lines;
    std::ifstream in(TREVALK_UCI_DATA);
    std::string text;
    for (size_t number = 1; std::getline(in, text); ++number) {
        std::istringstream fields(text);
        DataLine line{};
        line.number = number;
        std::string field;
        for (int i = 0; i < 42 && std::getline(fields, field, ','); ++i)
            line.squares[i / 6][i % 6] = field.empty() ? '?' : field[0];
        std::getline(fields, line.result);
        if (!line.result.empty() && line.result.back() == '\r') line.result.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Sets up the line's position, or its mirror image, square by square through SetSquare.
void SetUpPosition(Engine& engine, const DataLine& line, bool mirrored) {
    Position& pos = engine.pos;
    ClearBoard(pos);
    for (int c = 1; c <= 7; ++c) {
        for (int digit = 1; digit <= 6; ++digit) {
            const char square = line.squares[c - 1][digit - 1];
            if (square == 'b') continue;
            const int32_t colour = square == 'x' ? kYellow : kRed;
            SetSquare(pos, ColourIndex(colour), mirrored ? 8 - c : c, 7 - digit, colour);
        }
    }
    InitSearchTables(engine);
}

class ShippedDatabase : public ::testing::Test {
  protected:
    // The file is read once; every test's fresh engine gets a copy of the table.
    static void SetUpTestSuite() {
        loadResult = LoadDatabaseFile(loaded, TREVALK_BOOK_4BK);
        dataLines = ReadDataLines();
    }
    static void TearDownTestSuite() {
        loaded = BookData{};
        dataLines.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(loadResult.loaded) << "cannot load " << TREVALK_BOOK_4BK;
        engine.bookData.databaseKeys = loaded.databaseKeys;
    }

    static BookData loaded;
    static DatabaseLoadResult loadResult;
    static std::vector<DataLine> dataLines;
    Engine engine;
};

BookData ShippedDatabase::loaded;
DatabaseLoadResult ShippedDatabase::loadResult;
std::vector<DataLine> ShippedDatabase::dataLines;

TEST_F(ShippedDatabase, HoldsOneSortedWordPerDataLine) {
    ASSERT_EQ(dataLines.size(), kDataLines) << "cannot read " << TREVALK_UCI_DATA;
    EXPECT_EQ(loadResult.words, kDataLines);
    EXPECT_EQ(loaded.databaseKeys.size(), kDataLines);
    EXPECT_TRUE(std::is_sorted(loaded.databaseKeys.begin(), loaded.databaseKeys.end()));
}

// Built with other key tables than the engine's, the file finds none of these.
TEST_F(ShippedDatabase, SampledDataLinesLookUpTheirResultAlsoMirrored) {
    ASSERT_EQ(dataLines.size(), kDataLines) << "cannot read " << TREVALK_UCI_DATA;
    int sampled[3] = {0, 0, 0};
    for (size_t i = 0; i < dataLines.size(); i += kSampleStep) {
        const DataLine& line = dataLines[i];
        for (const bool mirrored : {false, true}) {
            SetUpPosition(engine, line, mirrored);
            engine.random.Reset();
            const int32_t value = DatabaseValue(engine);
            SCOPED_TRACE("line " + std::to_string(line.number) + (mirrored ? " mirrored" : ""));
            if (line.result == "win") {
                EXPECT_GE(value, 800);
                EXPECT_LE(value, 900);
            } else if (line.result == "loss") {
                EXPECT_GE(value, -900);
                EXPECT_LE(value, -800);
            } else {
                ASSERT_EQ(line.result, "draw");
                EXPECT_EQ(value, 0);
            }
        }
        ++sampled[line.result == "win" ? 0 : line.result == "loss" ? 1 : 2];
    }
    // Every tag must have been exercised.
    EXPECT_GT(sampled[0], 0);
    EXPECT_GT(sampled[1], 0);
    EXPECT_GT(sampled[2], 0);
}

// Eight-piece positions the data set leaves out: yellow, to move, wins at once or must
// block a red threat.
TEST_F(ShippedDatabase, PositionsLeftOutOfTheDataAreNotFound) {
    const char* const cases[] = {
        "11223355",  // yellow on the bottom row in columns 1, 2, 3, 5: column 4 wins
        "12137476",  // red on the bottom row in columns 2, 3, 4, 6: yellow must play 5
    };
    for (const char* moves : cases) {
        ASSERT_TRUE(SetupPosition(engine.pos, moves)) << moves;
        engine.random.Reset();
        EXPECT_EQ(DatabaseValue(engine), kNotInDatabase) << moves;
    }
}

}  // namespace
}  // namespace trevalk
