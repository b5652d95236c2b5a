// The main window: menus, tool buttons, the board view (42 cells, 7 column buttons, the
// side-to-move picture), the time panel, the search panel, the status line, the hidden
// key field and the game log. The window owns the game flow: every
// action is one of its event handlers, which keep the names of the window description
// (btnNewClick, BoardOnClick, miBackClick, ...). The rules of the game live in
// control/game.h, the computer's move and the analysis in control/; the handlers here
// only decide when to call them and draw what they decide.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "control/computermove.h"
#include "control/datafiles.h"
#include "control/game.h"
#include "control/levels.h"
#include "control/rounds.h"
#include "control/searchui.h"
#include "control/session.h"
#include "control/stopwatch.h"
#include "settings/timeentry.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QTranslator;

namespace trevalk {

class BoardView;
class HelpWindow;
class IniFile;
struct Rating;
class SearchPanel;
class TAboutBox;
class TimePanel;
class WindowSeam;

class Tmainform : public QMainWindow, public SearchUi {
    Q_OBJECT
  public:
    struct Options {
        // Folder of the pictures and book files; empty: the program's own folder.
        QString folder;
        // Dialogs, message boxes and the program's end; nullptr: the real ones.
        WindowSeam* seam = nullptr;
        // Exponent of the transposition table set up at the first showing when the
        // settings file names none.
        int32_t hashIndex = kDefaultHashIndex;
        // The settings file; empty: Trevalk.INI beside the program.
        QString settingsFile;
        // The help file; empty: Trevalk.hlp beside the program.
        QString helpFile;
        // False: lang.cfg is used as it is, without comparing it with the shipped copy
        // (a test's own language file).
        bool checkLanguageFile = true;
    };

    explicit Tmainform(const Options& options);
    Tmainform();
    ~Tmainform() override;  // FormDestroy
    Tmainform(const Tmainform&) = delete;
    Tmainform& operator=(const Tmainform&) = delete;

    static constexpr const char* kVersion = TREVALK_VERSION;
    static constexpr int kClientWidth = 466;
    static constexpr int kClientHeight = 383;

    // The computer's time per move in milliseconds, as the time panel reports it. The
    // check box "unendlich" lifts the limit.
    uint64_t timePerMoveMs = 0;
    // The language loaded last (the section of lang.cfg); the settings file names it at
    // the first showing.
    std::string languageName;

    // --- Start-up and end ------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormActivate();
    void btnExitClick();
    void miInfoClick();

    // --- Board input -----------------------------------------------------------------
    // A click on a cell of column (0..6) or on its button below the board.
    void BoardOnClick(int32_t column);
    void btnNumbersClick(int32_t column);
    void edtFocusKeyPress(QChar key);

    // --- Game flow -------------------------------------------------------------------
    void miBackClick();
    void btnNewClick();
    void mi3newClick();
    void miGegnerClick(QAction* item);
    void btnSpSpClick();
    void miZiehenClick();
    void btnForceMoveClick();
    void btnCancelClick();
    void timeWinTimer();

    // --- Position files --------------------------------------------------------------
    void miSavePosClick();
    void miLoadPosClick();
    // Loads the position file "name" by replaying its moves (the part of miLoadPosClick
    // after the dialog); also the file named on the command line.
    void OpenPositionFile(const QString& name);
    void btnSaveClick() { miSavePosClick(); }
    void btnLoadClick() { miLoadPosClick(); }

    // --- Transposition table, book, analysis -----------------------------------------
    void miHashClick(QAction* item);
    void miDelHashClick();
    void miBookClick();
    void miLoseClick(QAction* sender);
    void btnAllWinsClick();
    void miTheoreticClick();

    // --- Time per move (the fields' own handlers are the time panel's) ----------------
    void miSecClick();
    void miMinClick();
    void miHourClick();
    void spnSecMouseUp();
    const TimeEntry& Time() const;

    // --- Settings, languages, information and help -----------------------------------
    void LoadSettings();
    void SaveSettings();
    void LoadLanguage(const std::string& name);
    void miSpracheOnClick(QAction* item);
    void miSelClick(QAction* item);
    // The board's look: a disc played falls into place; symbols on the discs.
    void miFallingDiscsClick();
    void miHighContrastClick();
    void miSaveSettingsClick() { SaveSettings(); }
    void miHelpClick();  // miHelp and btnHelp: the contents
    void ShowHelpTopic(const QString& topic);
    void miTrevalkWebsiteClick();
    const QString& SettingsFile() const { return settingsFile_; }
    const QString& HelpFile() const { return helpFile_; }
    // The help file of the loaded language; empty when the language has none.
    const QString& LanguageHelpFile() const { return languageHelpFile_; }
    // Shows the README beside the program in the help window.
    void ShowReadme();
    // A text of the window's own block of the language file (file dialog filters, the
    // information window, ...): the loaded language's, else the Deutsch one, else "????".
    QString WindowText(const char* key) const;
    TAboutBox* AboutBox() const { return aboutBox_; }
    HelpWindow* Help() const { return helpWindow_; }

    // --- Strength, hint, rating after every move, redo, move strings (playaids.cpp) ---
    void miLevelClick(QAction* item);
    // Rates every column and marks the best one on its column button.
    void miHintClick();
    void miAlwaysRateClick();
    // Plays the next taken-back move again; the computer does not answer it.
    void miRedoClick();
    void miCopyMovesClick();   // the move string of the position to the clipboard
    void miPasteMovesClick();  // the position of the clipboard's move string
    // Sets up the position of a move string (white space around it is ignored). A text
    // that is not a legal unfinished game is reported and changes nothing: false.
    bool SetUpMoves(const QString& text);
    // The computer's strength level (control/levels.h).
    int Level() const { return level_; }
    // The rating that "Bewertung immer zeigen" starts is running.
    bool AutoRatingRunning() const { return autoRating_; }

    // --- Display and game operations -------------------------------------------------
    void FocusKeyInput();
    void ClearBoardView();
    // Draws every cell from the engine's board.
    void ShowBoard();
    // Marks the last disc of the game and, once the win blink is over, its line of four.
    void ShowGameMarks();
    void ClearMoveList();
    void LogGame(char mark);

    // --- SearchUi --------------------------------------------------------------------
    void SetStatusText(const std::string& text) override;
    void SetVariationText(const std::string& text) override;
    void ShowSearchReport(const SearchReport& report) override;
    void ClearSearchFigures() override;
    void ShowColumnRows() override;
    void SetSearchField(int field, const std::string& text) override;
    void SetBoardCursor(BoardCursor cursor) override;
    void EnableGameControls(bool enabled) override;
    void ShowLiveFigures(uint64_t nodes, uint32_t milliseconds, uint32_t fillPermille) override;
    std::string Text(const char* key) const override;

    // --- Search display and game record ----------------------------------------------
    void LeftAlignSearchLabels();
    void CenterSearchLabels();
    // Records, draws and judges a move of the side to move into column 0..6.
    void PlayMove(int32_t column);
    // Draws and judges a move the session recorded: column 0..6, display row 0..5 from
    // the top, played by yellow or red.
    void ShowMove(int32_t column, int32_t row, MoveOutcome outcome, bool yellowMoved);
    bool TwoPersonsMode() const;     // the two-persons mode is chosen
    Players CurrentPlayers() const;  // who plays which colour in the chosen mode
    // Says how the game ended and counts it in the results table.
    void AnnounceEnd(GameEnd end);
    const ResultsTally& Tally() const { return tally_; }
    bool ComputerVsComputer() const;  // the computer plays both sides
    bool WinBlinkRunning() const;

    // --- Access for the tests and the language loader --------------------------------
    // The game session: the game, the engine and the computations on its worker.
    Session& session() { return *session_; }
    const Session& session() const { return *session_; }
    // The game on the board (never a search's position).
    const Position& GamePosition() const { return session_->GamePosition(); }
    const GameRecord& Game() const { return session_->Game(); }
    BoardView* Board() const { return boardView_; }
    QAction* CurrentModeItem() const { return currentModeItem_; }
    QAction* Item(const char* name) const;  // a menu item or menu by name
    bool WindowShown() const { return windowShown_; }
    // A computer move or an analysis runs on the session's worker.
    bool ComputerThinking() const { return session_->Busy(); }
    bool NewGamePending() const { return newGamePending_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Places the controls for the client area's size (the board grows with the window).
    void LayOutClient();
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void ConnectHandlers();
    void LoadPictures();
    void BuildLanguageMenu();
    void BuildSelectivityMenu();
    // Starts the computer's move on the worker; its result plays the move, and then a new
    // game asked for meanwhile follows.
    void RunComputerMove();
    void ComputerMoveDone(const ComputerMoveResult& result, const QAction* mode);
    // The computer's next move of its series against itself, or the pause and the new game
    // after a finished game.
    void ContinueSeries();
    void AfterComputation();
    bool CanCompute() const;
    // The computer's time per move as the time panel sets it, and its strength.
    MoveLimits Limits();
    // Ends the win blink with the line shown, as a new game does.
    void StopWinBlink();
    void ShowSideToMove();
    QAction* HashItem(int32_t exponent) const;
    // The one place that sizes the table, for the menu and the settings file: the memory
    // test, the allocation, the menu's check mark and caption. A smaller table than asked
    // is reported; with reportMemoryTest also when the memory test made it smaller.
    void SetUpHashTable(int32_t asked, bool reportMemoryTest);

    Options options_;
    std::unique_ptr<WindowSeam> ownSeam_;
    WindowSeam* seam_ = nullptr;
    // The data files that failed their check at start, named in one message (and then
    // emptied) once the window shows in its language.
    DataFileReport dataReport_;
    void ShowDataFileReport();
    // Reads lang.cfg (checked, unless the options say otherwise) into file.
    DataFileState ReadLanguages(IniFile& file) const;
    QString folder_;

    QWidget* client_ = nullptr;
    BoardView* boardView_ = nullptr;
    SearchPanel* searchPanel_ = nullptr;
    TimePanel* timePanel_ = nullptr;
    QLabel* pnlStatus_ = nullptr;
    QLineEdit* edtFocus_ = nullptr;
    QString settingsFile_;
    QString helpFile_;
    TAboutBox* aboutBox_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    QString languageHelpFile_;
    std::map<std::string, QString> windowTexts_;
    QTranslator* qtTranslator_ = nullptr;  // Qt's own dialog texts in German
    QActionGroup* languageGroup_ = nullptr;
    QActionGroup* selectGroup_ = nullptr;
    bool settingsLoaded_ = false;
    QPlainTextEdit* mmoLog_ = nullptr;
    QTimer* timeWin_ = nullptr;
    QAction* currentModeItem_ = nullptr;

    // Game state of the window.
    bool suppressReply_ = false;
    bool blinkVisible_ = false;
    int32_t blinkCount_ = 0;
    bool firstNewGame_ = true;
    bool windowShown_ = false;
    bool activatedOnce_ = false;
    bool formShowRunning_ = false;
    bool newGamePending_ = false;   // a new game asked for while a computation ran
    bool closing_ = false;          // the window is closing: start no computation
    bool reReLoopRunning_ = false;  // the computer plays its series against itself
    bool cancelClicked_ = false;    // the cancel button during the computer's move
    uint64_t gameChanges_ = 0;      // counts moves, take-backs, new games and loads
    // Times the pause between the games of the computer's series from the last move's
    // start.
    Stopwatch computationClock_;

    // Strength, hint, rating after every move, redo and move strings (playaids.cpp).
    void BuildStrengthMenu();
    void ConnectPlayAids();
    void ApplyPlayAidTexts(const IniFile& file, const std::string& name);
    void ApplyPlayAidSettings(int level, bool alwaysRate);
    // Runs a user's command (a click, a key, a menu item, a button): at once, or after the
    // rating started by "Bewertung immer zeigen", which the command stops.
    void Command(const std::function<void()>& action);
    // The menu item called name runs handler as a user's command.
    void ConnectItem(const char* name, void (Tmainform::*handler)());
    // After a command or a computation: the redo item's state, and the rating of a new
    // position when "Bewertung immer zeigen" is on.
    void RefreshPlayAids();
    void RunAutoRating();
    void ShowRatingMarks(const Rating& rating, bool markBest);
    int level_ = kFullStrengthLevel;
    QActionGroup* levelGroup_ = nullptr;
    QTimer* ratingTimer_ = nullptr;
    bool autoRating_ = false;
    ResultsTally tally_;  // the person's results against the computer
    int commandDepth_ = 0;
    uint64_t ratedChanges_ = ~uint64_t{0};           // gameChanges_ of the last automatic rating
    std::deque<std::function<void()>> afterRating_;  // commands that stopped the rating
    // The game and its computations; their progress and results come back as queued calls
    // into this window's event loop.
    std::unique_ptr<Session> session_;
};

}  // namespace trevalk
