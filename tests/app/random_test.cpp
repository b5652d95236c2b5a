// Random use of the window: clicks, keys, buttons and menu commands in every player
// mode, and more of them sent from a timer while the computer searches or analyses.
// After every event the whole game state has to agree with a replay of the move list.
#include <QAbstractButton>
#include <QFile>
#include <QTimer>
#include <random>

#include "app_test_support.h"
#include "control/game.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

class RandomUseTest : public WindowTest {
  protected:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // One event while a computation runs. Most of them end or shorten it.
    void DuringComputation() {
        ++eventsDuringComputations;
        static constexpr const char* kButtons[] = {"btnCancel", "btnZieh",   "btnForceMove",
                                                   "btnSpSp",   "btnNew",    "btnBack",
                                                   "btnSWe",    "btnAllWins"};
        static constexpr const char* kItems[] = {"miZiehen", "miNew", "miBack",  "miSpRe",
                                                 "miReRe",   "miWin", "miHash17"};
        switch (Pick(6)) {
            case 0:
                ClickButton(kButtons[Pick(std::size(kButtons))]);
                break;
            case 1:
                Key("aAzZnb3v"[Pick(8)]);
                break;
            case 2:
                ClickCell(Pick(7), Pick(6));
                break;
            case 3:
                Trigger(kItems[Pick(std::size(kItems))]);
                break;
            default:
                ClickButton("btnCancel");
                break;
        }
    }

    // One event from the user between computations; returns its description.
    std::string TopLevelEvent() {
        static constexpr const char* kButtons[] = {"btnNew",    "btnBack",   "btnZieh",
                                                   "btnCancel", "btnSpSp",   "btnForceMove",
                                                   "btnSWe",    "btnAllWins"};
        static constexpr const char* kModes[] = {"miSpRe", "miReSp", "miSpSp", "miReRe"};
        static constexpr const char* kItems[] = {"miNew",       "mi3new",    "miBack",   "miZiehen",
                                                 "miBook",      "miDelHash", "miWin",    "miLose",
                                                 "miTheoretic", "miHash16",  "miHash17", "miRedo"};
        const int kind = Pick(100);
        if (kind < 30) {
            const int c = Pick(7), r = Pick(6);
            ClickCell(c, r);
            return "click on " + std::to_string(c) + "," + std::to_string(r);
        }
        if (kind < 45) {
            const char key = "1234567890zZbBnNaAxvV"[Pick(21)];
            Key(key);
            return std::string("key ") + key;
        }
        if (kind < 52) {
            const int c = Pick(7);
            ClickColumnButton(c);
            return "column button " + std::to_string(c + 1);
        }
        if (kind < 62) {
            const char* name = kButtons[Pick(std::size(kButtons))];
            ClickButton(name);
            return name;
        }
        if (kind < 70) {
            const char* name = kModes[Pick(std::size(kModes))];
            Trigger(name);
            return name;
        }
        if (kind < 82) {
            const char* name = kItems[Pick(std::size(kItems))];
            // The analysis commands are rare: they search until they are stopped.
            if ((name[2] == 'W' || name[2] == 'L' || name[2] == 'T') && Pick(4) != 0) return "-";
            Trigger(name);
            return name;
        }
        if (kind < 90) {
            if (form->WinBlinkRunning()) form->timeWinTimer();
            return "blink tick";
        }
        if (kind < 95) {
            seam.saveAnswers.push_back(tempDir.path() + "/random.4gp");
            ClickButton("btnSave");
            seam.openAnswers.push_back(tempDir.path() + "/random.4gp");
            ClickButton("btnLoad");
            return "save and load";
        }
        // A file with random bytes, mostly column digits.
        QByteArray bytes;
        for (int i = Pick(12); i > 0; --i)
            bytes += Pick(8) == 0 ? "09x "[Pick(4)] : static_cast<char>('0' + Pick(8));
        QFile file(tempDir.path() + "/damaged.4gp");
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        file.close();
        seam.openAnswers.push_back(tempDir.path() + "/damaged.4gp");
        ClickButton("btnLoad");
        return "load of \"" + bytes.toStdString() + "\"";
    }

    std::mt19937 rng{20240611};
    int eventsDuringComputations = 0;
};

TEST_F(RandomUseTest, BoardRecordAndKeysStayInStepWithTheMoveList) {
    QTimer chaos;
    chaos.setInterval(0);
    QObject::connect(&chaos, &QTimer::timeout, [this] {
        if (form->ComputerThinking()) DuringComputation();
    });
    chaos.start();

    constexpr int kEvents = 2500;
    int movesSeen = 0;
    for (int i = 0; i < kEvents; ++i) {
        const std::string event = TopLevelEvent();
        ASSERT_TRUE(AgreesWithReplay(*form))
            << "after event " << i << ": " << event << ", moves " << MoveString(*form);
        ASSERT_FALSE(form->NewGamePending()) << "after event " << i << ": " << event;
        movesSeen += form->GamePosition().moveCount;
    }
    chaos.stop();
    // The run reached real games and real computations, not only refusals.
    EXPECT_GT(movesSeen, kEvents);
    EXPECT_GT(eventsDuringComputations, 100);
    std::printf("[ measure  ] %d events during computations\n", eventsDuringComputations);
}

}  // namespace
}  // namespace trevalk::testing
