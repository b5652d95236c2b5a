// Building the main window and its start-up and end. The game flow is in gameflow.cpp,
// the position files in positionfile.cpp, the search display in searchdisplay.cpp; the
// board, the search figures and the time per move are widgets of their own
// (boardview.h, searchpanel.h, timepanel.h).
#include "app/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>

#include "app/aboutbox.h"
#include "app/boardview.h"
#include "app/helpwindow.h"
#include "app/pictures.h"
#include "app/searchpanel.h"
#include "app/timepanel.h"
#include "app/widgets.h"
#include "app/windowseam.h"
#include "control/bookfiles.h"
#include "control/datafiles.h"
#include "control/filelocations.h"
#include "control/stopwatch.h"
#include "settings/inifile.h"
#include "settings/langfile.h"
#include "settings/messagetable.h"
#include "settings/settingsfile.h"

namespace trevalk {
namespace {

enum class Kind {
    Panel,         // no bevel
    LoweredPanel,  // lowered inner bevel
    RaisedPanel,   // raised inner bevel
    HBevel,
    VBevel,
    ToolButton,
    Button,
    CentredLabel,  // centred both ways, small underlined font
    TitleLabel,    // centred at the top, small underlined font
    Edit,
    Memo,
    Picture,
    Board,   // the board view; the height includes the column buttons
    Time,    // the time panel
    Search,  // the search panel
};

// One control of the window: its name, kind, parent ("" for the client area),
// position and size relative to the parent, caption and hint.
struct ControlEntry {
    const char* name;
    Kind kind;
    const char* parent;
    int left, top, width, height;
    const char* caption;
    const char* hint;
};

// Every control of the window. The board view, the time panel and the search panel
// build their own controls.
constexpr ControlEntry kControls[] = {
    {"Panel1", Kind::Panel, "", 0, 0, 466, 33, "", ""},
    {"Bevel1", Kind::HBevel, "Panel1", 0, 0, 466, 2, "", ""},
    {"Bevel2", Kind::HBevel, "Panel1", 0, 31, 466, 2, "", ""},
    {"Bevel3", Kind::VBevel, "Panel1", 103, 4, 2, 25, "", ""},
    {"Bevel4", Kind::VBevel, "Panel1", 207, 4, 2, 25, "", ""},
    {"Bevel6", Kind::VBevel, "Panel1", 279, 4, 2, 25, "", ""},
    {"Bevel5", Kind::VBevel, "Panel1", 319, 4, 2, 25, "", ""},
    {"btnNew", Kind::ToolButton, "Panel1", 8, 4, 24, 24, "", "Neues Spiel"},
    {"btnLoad", Kind::ToolButton, "Panel1", 40, 4, 24, 24, "", "Stellung laden"},
    {"btnSave", Kind::ToolButton, "Panel1", 72, 4, 24, 24, "", "Stellung speichern"},
    {"btnBack", Kind::ToolButton, "Panel1", 112, 4, 24, 24, "", "Zug zurücknehmen"},
    {"btnZieh", Kind::ToolButton, "Panel1", 144, 4, 24, 24, "", "Berechnung starten"},
    {"btnCancel", Kind::ToolButton, "Panel1", 176, 4, 24, 24, "", "Berechnung abbrechen"},
    {"btnSWe", Kind::ToolButton, "Panel1", 216, 4, 25, 24, "", "alle Züge bewerten"},
    {"btnAllWins", Kind::ToolButton, "Panel1", 248, 4, 24, 24, "", "alle Gewinnzüge suchen"},
    {"btnSpSp", Kind::ToolButton, "Panel1", 288, 4, 24, 24, "2", "Zwei-Spieler-Modus"},
    {"btnHelp", Kind::ToolButton, "Panel1", 328, 4, 24, 24, "", "Hilfe"},
    {"btnExit", Kind::ToolButton, "Panel1", 360, 4, 24, 24, "", "Programmende"},

    {"btnForceMove", Kind::Button, "", 360, 342, 105, 20, "&ziehen", ""},

    {"pnlMove", Kind::LoweredPanel, "", 360, 36, 105, 61, "", ""},
    {"lblOnMove", Kind::TitleLabel, "pnlMove", 2, 4, 101, 14, "am Zuge", ""},
    {"imgSmall", Kind::Picture, "pnlMove", 40, 28, 25, 25, "", ""},
    // After the side-to-move picture, which it draws.
    {"boardView", Kind::Board, "", 2, 36, 355, 326, "", ""},

    {"pnlZeit", Kind::Time, "", 360, 100, 105, 85, "", ""},

    {"pnlInfo", Kind::LoweredPanel, "", 360, 187, 105, 26, "", ""},
    {"lblInfo", Kind::CentredLabel, "pnlInfo", 1, 1, 103, 24, "Info", ""},

    {"pnlStatusOwner", Kind::Panel, "", 0, 364, 466, 19, "", ""},
    {"pnlStatus", Kind::LoweredPanel, "pnlStatusOwner", 0, 0, 215, 19, "", ""},
    {"pnlHVar", Kind::LoweredPanel, "pnlStatusOwner", 216, 0, 250, 19, "", ""},
    // After the variation line, which it writes.
    {"Panel4", Kind::Search, "", 360, 214, 105, 127, "", ""},

    {"edtFocus", Kind::Edit, "", -20, 344, 17, 21, "", ""},
    {"mmoLog", Kind::Memo, "", 468, 36, 313, 325, "", ""},
};

// Menus and items. A "menu" entry opens a submenu; "-" is a separator. The items of the
// settings (book, saving at the end, exact rating, table size, the board's look) get
// their marks from the settings file at the first showing; its reader holds their defaults.
enum class MenuKind { Menu, Item, Check, Radio, Separator };
struct MenuEntry {
    const char* name;
    const char* parent;  // "" for the menu bar
    MenuKind kind;
    const char* caption;
    int tag;
    bool checked;
};
constexpr MenuEntry kMenus[] = {
    {"miFile", "", MenuKind::Menu, "&Datei", 0, false},
    {"miNew", "miFile", MenuKind::Item, "&neues Spiel", 0, false},
    {"mi3new", "miFile", MenuKind::Item, "neu mit &3 HZ", 0, false},
    {"", "miFile", MenuKind::Separator, "", 0, false},
    {"miLoadPos", "miFile", MenuKind::Item, "Stellung &laden...", 0, false},
    {"miSavePos", "miFile", MenuKind::Item, "Stellung &speichern...", 0, false},
    {"miCopyMoves", "miFile", MenuKind::Item, "Zugfolge &kopieren", 0, false},
    {"miPasteMoves", "miFile", MenuKind::Item, "Zugfolge e&infügen", 0, false},
    {"", "miFile", MenuKind::Separator, "", 0, false},
    {"miExit", "miFile", MenuKind::Item, "b&eenden", 0, false},

    {"miOptions", "", MenuKind::Menu, "&Optionen", 0, false},
    {"miOpponent", "miOptions", MenuKind::Menu, "&Gegner", 0, false},
    {"miSpRe", "miOpponent", MenuKind::Radio, "&Spieler - Rechner", 1, true},
    {"miReSp", "miOpponent", MenuKind::Radio, "&Rechner - Spieler", 2, false},
    {"miSpSp", "miOpponent", MenuKind::Radio, "S&pieler - Spieler", 3, false},
    {"miReRe", "miOpponent", MenuKind::Radio, "R&echner - Rechner", 0, false},
    {"miHashSize", "miOptions", MenuKind::Menu, "&Hashgröße", 0, false},
    {"miHash16", "miHashSize", MenuKind::Radio, "0,5 MB", 16, false},
    {"miHash17", "miHashSize", MenuKind::Radio, "1 MB", 17, false},
    {"miHash18", "miHashSize", MenuKind::Radio, "2 MB", 18, false},
    {"miHash19", "miHashSize", MenuKind::Radio, "4 MB", 19, false},
    {"miHash20", "miHashSize", MenuKind::Radio, "8 MB", 20, false},
    {"miHash21", "miHashSize", MenuKind::Radio, "16 MB", 21, false},
    {"miHash22", "miHashSize", MenuKind::Radio, "32 MB", 22, false},
    {"miHash23", "miHashSize", MenuKind::Radio, "64 MB", 23, false},
    {"miHash24", "miHashSize", MenuKind::Radio, "128 MB", 24, false},
    {"miHash25", "miHashSize", MenuKind::Radio, "256 MB", 25, false},
    {"miHash26", "miHashSize", MenuKind::Radio, "512 MB", 26, false},
    {"miSelect", "miOptions", MenuKind::Menu, "Sel", 0, false},
    {"miBook", "miOptions", MenuKind::Check, "&Buch", 0, false},
    {"miLang", "miOptions", MenuKind::Menu, "S&prache", 0, false},
    // The board's look.
    {"miFallingDiscs", "miOptions", MenuKind::Check, "&fallende Steine", 0, false},
    {"miHighContrast", "miOptions", MenuKind::Check, "hoher &Kontrast", 0, false},
    {"", "miOptions", MenuKind::Separator, "", 0, false},
    {"miSaveSettings", "miOptions", MenuKind::Item, "Einstellungen &speichern", 0, false},
    {"miSaveOnExit", "miOptions", MenuKind::Check, "beim &Beenden speichern", 0, false},

    // The levels are added from the table of levels (BuildStrengthMenu).
    {"miStrength", "", MenuKind::Menu, "Spielstä&rke", 0, false},

    {"miGegner", "", MenuKind::Menu, "&Spiel", 0, false},
    {"miBack", "miGegner", MenuKind::Item, "Zug &zurücknehmen", 0, false},
    {"miRedo", "miGegner", MenuKind::Item, "Zug &vor", 0, false},
    {"miZiehen", "miGegner", MenuKind::Item, "&ziehen", 0, false},
    {"miHint", "miGegner", MenuKind::Item, "&Tipp", 0, false},
    {"miAlwaysRate", "miGegner", MenuKind::Check, "Bewertung &immer zeigen", 0, false},
    {"", "miGegner", MenuKind::Separator, "", 0, false},
    {"miLook", "miGegner", MenuKind::Menu, "&spieltheoretischen Wert ermitteln", 0, false},
    {"miWin", "miLook", MenuKind::Item, "suche &Gewinn", 1, false},
    {"miLose", "miLook", MenuKind::Item, "suche &Verlust", 0, false},
    {"miTheoretic", "miLook", MenuKind::Item, "&alle Züge bewerten", 0, false},
    {"miExact", "miLook", MenuKind::Check, "&exakte Bewertung", 0, false},
    {"", "miGegner", MenuKind::Separator, "", 0, false},
    {"miDelHash", "miGegner", MenuKind::Item, "&Hashtabelle löschen", 0, false},

    {"miHilfe", "", MenuKind::Menu, "&Hilfe", 0, false},
    {"miHelp", "miHilfe", MenuKind::Item, "&Inhalt", 0, false},
    {"miTrevalkWebsite", "miHilfe", MenuKind::Item, "&Trevalk Webseite", 0, false},
    {"", "miHilfe", MenuKind::Separator, "", 0, false},
    {"miInfo", "miHilfe", MenuKind::Item, "In&fo", 0, false},
};

// The tool buttons that show a picture; each has a normal and a disabled drawing.
constexpr const char* kPictureButtons[] = {"btnNew",  "btnLoad",   "btnSave", "btnBack",
                                           "btnZieh", "btnCancel", "btnSWe",  "btnAllWins",
                                           "btnHelp", "btnExit"};

// The window's texts read from its own block of each language section.
constexpr const char* kWindowTextKeys[] = {
    "PositionFilter", "AllFilesFilter", "HelpTitle", "AboutTitle", "AboutNotice", "AboutManual",
    "AboutManualLink", "AboutThanks", "AboutPlayers", "AboutBook", "AboutBookAuthors",
    "MoveCancelled", "SeriesStopped",
    // Position files, replacing a file, the end of a game, the results table, the
    // information page.
    "FileEmpty", "FileNoMarker", "MoveBadCharacter", "MoveFullColumn", "MoveAfterEnd",
    "LoadFirstMoves", "LoadMovesButton", "KeepGameButton", "ReplaceFile", "ReplaceButton",
    "YellowWins", "RedWins", "GameDrawn", "YouWin", "YouLose", "StatisticsItem", "StatisticsTitle",
    "StatisticsLevel", "StatisticsColour", "StatisticsWon", "StatisticsDrawn", "StatisticsLost",
    "StatisticsReset", "SettingsSaved", "SettingsSaveError", "RatingCancelled", "WinningColumns",
    "InfoFile",
    // Licence and credits; damaged data files; files that cannot be opened or saved.
    "AboutLicence", "AboutCredits", "DataFilesBad", "DataMissing", "DataDamaged", "DataLeftOutBook",
    "DataLeftOutDatabase", "DataLeftOutProof", "DataLeftOutLanguage", "DataLeftOutPicture",
    "FileNotRegular", "SettingsReadOnly",
    // What a screen reader says for the board's cells and column buttons.
    "CellName", "CellEmpty", "CellYellow", "CellRed", "ColumnButtonName"};

// The menu item whose shortcut an editing key of the key field is, nullptr for others.
const char* EditingKeyItem(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy)) return "miCopyMoves";
    if (key.matches(QKeySequence::Paste)) return "miPasteMoves";
    if (key.matches(QKeySequence::Undo)) return "miBack";
    if (key.matches(QKeySequence::Redo) ||
        QKeySequence(key.keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Y))
        return "miRedo";
    return nullptr;
}

// A picture drawn transparent where it has the colour of its bottom-left pixel, as the
// side-to-move picture is shown.
QPixmap Transparent(QPixmap picture) {
    if (picture.isNull()) return picture;
    const QImage image = picture.toImage();
    const QColor key = image.pixelColor(0, image.height() - 1);
    picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    return picture;
}

}  // namespace

Tmainform::Tmainform() : Tmainform(Options{}) {}

Tmainform::Tmainform(const Options& options) : options_(options) {
    seam_ = options_.seam;
    if (seam_ == nullptr) {
        ownSeam_ = std::make_unique<QtWindowSeam>();
        seam_ = ownSeam_.get();
    }
    // The data files beside the program or in the installed share folder; the settings
    // and help files carry the program file's name: Trevalk.INI, Trevalk.hlp.
    const FileLocations located = ProgramFileLocations();
    const auto text = [](const std::filesystem::path& path) {
        return QFile::decodeName(path.c_str());
    };
    folder_ = options_.folder.isEmpty() ? text(located.dataFolder) : options_.folder;
    if (!folder_.endsWith('/')) folder_ += '/';
    settingsFile_ =
        options_.settingsFile.isEmpty() ? text(located.settingsFile) : options_.settingsFile;
    helpFile_ = options_.helpFile.isEmpty() ? text(located.helpFile) : options_.helpFile;
    languageHelpFile_ = helpFile_;

    // The game session. Its worker's progress and results come back as queued calls into
    // this window's event loop, so that every handler runs on the window's thread alone.
    session_ = std::make_unique<Session>(*this, [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    });

    setObjectName("mainform");
    setFont(WindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Trevalk ");
    BuildControls();
    BuildMenus();
    // The window can grow (the board grows with it) but not shrink below its first size.
    setMinimumSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    resize(minimumSize());
    timePerMoveMs = timePanel_->TimePerMoveMs();
    FormCreate();
    // The information window comes right after the main window and lives as long.
    aboutBox_ = new TAboutBox(this, kVersion, [this] { ShowReadme(); });
    helpWindow_ = new HelpWindow(this);
}

Tmainform::~Tmainform() {
    // A time field that loses the focus while the widgets go reports its value; by then
    // this window is no longer there to take it.
    timePanel_->disconnect(this);
    // The computation stops and the worker ends before anything it reports to is gone.
    session_->Halt();
    // FormDestroy. A window that never read its settings has none of its own to save and
    // must not overwrite the file with its start values.
    if (!settingsLoaded_) return;
    if (Item("miSaveOnExit")->isChecked()) {
        SaveSettings();
    } else if (!settingsFile_.isEmpty()) {
        // The choice to stop saving is itself kept, and nothing else.
        QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
        KeepSaveOnExitOff(settingsFile_.toStdString());
    }
}

void Tmainform::BuildControls() {
    client_ = new QWidget(this);
    client_->setObjectName("clientArea");
    client_->setMinimumSize(kClientWidth, kClientHeight);
    client_->installEventFilter(this);
    setCentralWidget(client_);

    for (const ControlEntry& entry : kControls) {
        QWidget* parent =
            entry.parent[0] == '\0' ? client_ : client_->findChild<QWidget*>(entry.parent);
        Q_ASSERT(parent != nullptr);
        QWidget* widget = nullptr;
        const QString caption = QString::fromUtf8(entry.caption);
        switch (entry.kind) {
            case Kind::Panel:
            case Kind::LoweredPanel:
            case Kind::RaisedPanel:
            case Kind::HBevel:
            case Kind::VBevel: {
                // Panels that show a text (the status lines) are labels with a frame.
                QFrame* frame = (entry.name == std::string_view("pnlStatus") ||
                                 entry.name == std::string_view("pnlHVar"))
                                    ? new ElidingLabel(parent)
                                    : new QFrame(parent);
                if (entry.kind == Kind::LoweredPanel) {
                    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                } else if (entry.kind == Kind::RaisedPanel) {
                    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
                } else if (entry.kind == Kind::HBevel) {
                    frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
                } else if (entry.kind == Kind::VBevel) {
                    frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
                }
                frame->setLineWidth(1);
                widget = frame;
                break;
            }
            case Kind::ToolButton: {
                auto* button = new QToolButton(parent);
                button->setAutoRaise(true);
                button->setFocusPolicy(Qt::NoFocus);
                button->setText(caption);
                button->setIconSize(QSize(18, 18));
                widget = button;
                break;
            }
            case Kind::Button: {
                auto* button = new QPushButton(caption, parent);
                button->setFocusPolicy(Qt::NoFocus);
                widget = button;
                break;
            }
            case Kind::CentredLabel:
            case Kind::TitleLabel: {
                auto* label = new QLabel(caption, parent);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(entry.kind == Kind::CentredLabel
                                        ? Qt::Alignment(Qt::AlignCenter)
                                        : Qt::AlignHCenter | Qt::AlignTop);
                label->setFont(SmallUnderlinedFont());
                widget = label;
                break;
            }
            case Kind::Edit:
                widget = new QLineEdit(caption, parent);
                break;
            case Kind::Memo: {
                auto* memo = new QPlainTextEdit(parent);
                QPalette palette = memo->palette();
                palette.setColor(QPalette::Base, QColor(253, 254, 211));
                memo->setPalette(palette);
                widget = memo;
                break;
            }
            case Kind::Picture:
                widget = new PictureLabel(parent);
                break;
            case Kind::Board:
                boardView_ = new BoardView(parent, client_->findChild<PictureLabel*>("imgSmall"),
                                           entry.height - BoardView::kBoardHeight - 1);
                widget = boardView_;
                break;
            case Kind::Time:
                timePanel_ = new TimePanel(parent);
                widget = timePanel_;
                break;
            case Kind::Search:
                searchPanel_ = new SearchPanel(parent, client_->findChild<QLabel*>("pnlHVar"));
                widget = searchPanel_;
                break;
        }
        widget->setObjectName(entry.name);
        widget->setGeometry(entry.left, entry.top, entry.width, entry.height);
        if (entry.hint[0] != '\0') widget->setToolTip(QString::fromUtf8(entry.hint));
    }

    pnlStatus_ = client_->findChild<QLabel*>("pnlStatus");
    for (QLabel* line : {pnlStatus_, client_->findChild<QLabel*>("pnlHVar")}) {
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->setIndent(3);
    }
    edtFocus_ = client_->findChild<QLineEdit*>("edtFocus");
    edtFocus_->installEventFilter(this);
    mmoLog_ = client_->findChild<QPlainTextEdit*>("mmoLog");
    auto* btnSpSp = client_->findChild<QToolButton*>("btnSpSp");
    QFont twoFont = WindowFont();
    twoFont.setPixelSize(13);
    btnSpSp->setFont(twoFont);
    QPalette twoPalette = btnSpSp->palette();
    twoPalette.setColor(QPalette::ButtonText, Qt::black);
    btnSpSp->setPalette(twoPalette);
    client_->findChild<QToolButton*>("btnCancel")->setEnabled(false);

    timeWin_ = new QTimer(this);
    timeWin_->setObjectName("timeWin");
    timeWin_->setInterval(150);
}

void Tmainform::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    QActionGroup* modeGroup = new QActionGroup(this);
    QActionGroup* hashGroup = new QActionGroup(this);
    for (const MenuEntry& entry : kMenus) {
        QMenu* parent = entry.parent[0] == '\0' ? nullptr : findChild<QMenu*>(entry.parent);
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.kind == MenuKind::Separator) {
            parent->addSeparator();
            continue;
        }
        if (entry.kind == MenuKind::Menu) {
            QMenu* menu = parent == nullptr ? bar->addMenu(caption) : parent->addMenu(caption);
            menu->setObjectName(entry.name);
            menu->menuAction()->setObjectName(entry.name);
            continue;
        }
        QAction* action = parent->addAction(caption);
        action->setObjectName(entry.name);
        action->setData(entry.tag);
        if (entry.kind == MenuKind::Check || entry.kind == MenuKind::Radio) {
            action->setCheckable(true);
            action->setChecked(entry.checked);
        }
        if (entry.kind == MenuKind::Radio)
            (std::string_view(entry.parent) == "miOpponent" ? modeGroup : hashGroup)
                ->addAction(action);
    }

    // The options menu explains its short "Sel" in a tooltip.
    findChild<QMenu*>("miOptions")->setToolTipsVisible(true);
    BuildStrengthMenu();
}

QAction* Tmainform::Item(const char* name) const {
    return findChild<QAction*>(name);
}

QAction* Tmainform::HashItem(int32_t exponent) const {
    return Item(("miHash" + std::to_string(exponent)).c_str());
}

void Tmainform::LoadPictures() {
    QStringList missing;
    // Sharp on screens with more device pixels: the drawings at twice the size where the
    // screen has them (the layout stays in logical pixels).
    const qreal ratio = qApp->devicePixelRatio();
    const auto load = [&](const QString& file) {
        const QPixmap picture = LoadPicture(folder_, file, ratio);
        if (picture.isNull()) missing << file;
        return picture;
    };
    BoardPictures board;
    board.red = load("Red.bmp");
    board.yellow = load("Yellow.bmp");
    board.empty = load("back.bmp");
    board.smallRed = Transparent(load("smallr.bmp"));
    board.smallYellow = Transparent(load("smally.bmp"));
    boardView_->SetPictures(board);
    for (const char* name : kPictureButtons) {
        QIcon icon;
        const QPixmap normal = load(QString(name) + ".png");
        const QPixmap disabled = load(QString(name) + "-disabled.png");
        if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
        if (!disabled.isNull()) icon.addPixmap(disabled, QIcon::Disabled);
        // The icon picks the drawing that fits the screen it is shown on.
        const QPixmap normal2x = LoadPicture2x(folder_, QString(name) + ".png");
        const QPixmap disabled2x = LoadPicture2x(folder_, QString(name) + "-disabled.png");
        if (!normal2x.isNull()) icon.addPixmap(normal2x, QIcon::Normal);
        if (!disabled2x.isNull()) icon.addPixmap(disabled2x, QIcon::Disabled);
        client_->findChild<QToolButton*>(name)->setIcon(icon);
    }
    const QPixmap windowIcon = load("Trevalk.png");
    if (!windowIcon.isNull()) {
        QIcon icon(windowIcon);
        const QPixmap windowIcon2x = LoadPicture2x(folder_, "Trevalk.png");
        if (!windowIcon2x.isNull()) icon.addPixmap(windowIcon2x);
        setWindowIcon(icon);
    }
    // Reported with the other data files once the language is known; the board view
    // draws the missing ones plainly.
    for (const QString& file : missing)
        dataReport_.Add(ReadDataFile(folder_.toStdString(), file.toStdString()));
}

void Tmainform::ConnectHandlers() {
    // F1 anywhere in the window opens the help; in a time field at the time entry's topic.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        const bool inTimePanel = timePanel_->isAncestorOf(QApplication::focusWidget());
        ShowHelpTopic(inTimePanel ? "6" : "Inhalt");
    });
    const auto onButton = [this](const char* name, void (Tmainform::*handler)()) {
        connect(client_->findChild<QAbstractButton*>(name), &QAbstractButton::clicked, this,
                [this, handler] { Command([this, handler] { (this->*handler)(); }); });
    };
    const auto onItem = [this](const char* name, void (Tmainform::*handler)()) {
        ConnectItem(name, handler);
    };
    onButton("btnNew", &Tmainform::btnNewClick);
    onButton("btnLoad", &Tmainform::btnLoadClick);
    onButton("btnSave", &Tmainform::btnSaveClick);
    onButton("btnBack", &Tmainform::miBackClick);
    onButton("btnZieh", &Tmainform::btnForceMoveClick);
    onButton("btnCancel", &Tmainform::btnCancelClick);
    onButton("btnSWe", &Tmainform::miTheoreticClick);
    onButton("btnAllWins", &Tmainform::btnAllWinsClick);
    onButton("btnSpSp", &Tmainform::btnSpSpClick);
    onButton("btnExit", &Tmainform::btnExitClick);
    onButton("btnForceMove", &Tmainform::btnForceMoveClick);

    onItem("miNew", &Tmainform::btnNewClick);
    onItem("mi3new", &Tmainform::mi3newClick);
    onItem("miLoadPos", &Tmainform::miLoadPosClick);
    onItem("miSavePos", &Tmainform::miSavePosClick);
    onItem("miExit", &Tmainform::btnExitClick);
    onItem("miBook", &Tmainform::miBookClick);
    onItem("miBack", &Tmainform::miBackClick);
    onItem("miZiehen", &Tmainform::miZiehenClick);
    onItem("miTheoretic", &Tmainform::miTheoreticClick);
    onItem("miDelHash", &Tmainform::miDelHashClick);
    onItem("miInfo", &Tmainform::miInfoClick);
    onItem("miFallingDiscs", &Tmainform::miFallingDiscsClick);
    onItem("miHighContrast", &Tmainform::miHighContrastClick);
    for (const char* name : {"miSpRe", "miReSp", "miSpSp", "miReRe"}) {
        QAction* item = Item(name);
        connect(item, &QAction::triggered, this,
                [this, item] { Command([this, item] { miGegnerClick(item); }); });
    }
    for (int exponent = kMinHashIndex; exponent <= kMaxHashIndex; ++exponent) {
        QAction* item = HashItem(exponent);
        connect(item, &QAction::triggered, this,
                [this, item] { Command([this, item] { miHashClick(item); }); });
    }
    for (const char* name : {"miWin", "miLose"}) {
        QAction* item = Item(name);
        connect(item, &QAction::triggered, this,
                [this, item] { Command([this, item] { miLoseClick(item); }); });
    }
    connect(timeWin_, &QTimer::timeout, this, &Tmainform::timeWinTimer);
    connect(boardView_, &BoardView::cellClicked, this,
            [this](int column, int) { Command([this, column] { BoardOnClick(column); }); });
    connect(boardView_, &BoardView::columnButtonClicked, this,
            [this](int column) { Command([this, column] { btnNumbersClick(column); }); });

    // The time panel.
    connect(timePanel_, &TimePanel::timePerMoveChanged, this,
            [this](uint64_t milliseconds) { timePerMoveMs = milliseconds; });
    // The help key in a field opens the topic of the time entry.
    connect(timePanel_, &TimePanel::helpRequested, this, [this] { ShowHelpTopic("6"); });
    connect(timePanel_, &TimePanel::entryFinished, this, &Tmainform::FocusKeyInput);
    connect(timePanel_, &TimePanel::spinReleased, this, &Tmainform::spnSecMouseUp);
    onItem("miSec", &Tmainform::miSecClick);
    onItem("miMin", &Tmainform::miMinClick);
    onItem("miHour", &Tmainform::miHourClick);

    // Settings, help and information.
    onItem("miSaveSettings", &Tmainform::miSaveSettingsClick);
    onItem("miHelp", &Tmainform::miHelpClick);
    onButton("btnHelp", &Tmainform::miHelpClick);
    onItem("miTrevalkWebsite", &Tmainform::miTrevalkWebsiteClick);
    ConnectPlayAids();
}

void Tmainform::FormCreate() {
    LoadPictures();
    boardView_->ShowSideToMove(false);
    currentModeItem_ = Item("miSpRe");
    ConnectHandlers();
    setWindowTitle(windowTitle() + kVersion);
    // Each data file is checked against the manifest of the shipped files; a bad one is
    // left out and named once the window shows (FormShow).
    for (const DataFile& bad : session_->LoadData(folder_.toStdString()).bad) dataReport_.Add(bad);
    btnNewClick();
}

void Tmainform::FormShow() {
    LoadSettings();
    windowShown_ = true;
    ShowDataFileReport();
    FocusKeyInput();
    // The proofs' table and threads are set up once the window is on the screen, so that
    // the first computer move's time goes to the move. A computation started first sets
    // them up itself.
    QTimer::singleShot(0, this, [this] { session_->PrepareProofs(); });
}

void Tmainform::LoadSettings() {
    const StoredSettings stored = ReadSettings(settingsFile_.toStdString());
    timePanel_->SetTimeTexts(stored.hours, stored.minutes, stored.seconds);
    timePanel_->SetNoTimeLimit(stored.noTimeLimit);
    session_->SetBook(stored.book);
    Item("miSaveOnExit")->setChecked(stored.saveOnExit);
    session_->SetMemoryTest(stored.memTest);
    Item("miBook")->setChecked(session_->Book());
    Item("miExact")->setChecked(stored.exactScores);
    Item("miFallingDiscs")->setChecked(stored.fallingDiscs);
    Item("miHighContrast")->setChecked(stored.highContrast);
    boardView_->SetFallingDiscs(stored.fallingDiscs);
    boardView_->SetHighContrast(stored.highContrast);
    ApplyPlayAidSettings(stored.level, stored.alwaysRate);
    {
        // A language that lang.cfg lacks would show "????" everywhere: its texts come
        // from Deutsch instead, and the menu marks that language.
        IniFile languages;
        DataFile checked;
        checked.name = "lang.cfg";
        checked.state = ReadLanguages(languages);
        dataReport_.Add(checked);
        // No language in the settings file: the desktop's, when lang.cfg has it.
        languageName = UsableLanguage(
            languages, stored.languageNamed ? stored.language
                                            : DesktopLanguage(languages, [](const char* name) {
                                                  return std::getenv(name);
                                              }));
    }
    session_->SetSelectivity(stored.selectivity);
    BuildSelectivityMenu();
    // The texts first: setting up the table shows "_inithash" and "_hashinit" and writes
    // the hash-size caption from "_hashsize".
    LoadLanguage(languageName);
    SetUpHashTable(EffectiveHashIndex(stored.hashIndex, options_.hashIndex), false);
    BuildLanguageMenu();
    // The up-down control always starts on the seconds, whatever was chosen before.
    timePanel_->StartSpinOnSeconds();
    settingsLoaded_ = true;
}

void Tmainform::SaveSettings() {
    for (const TimeEntry::Field field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second})
        timePanel_->TimeFieldExit(field);
    StoredSettings stored;
    stored.hours = Time().Text(TimeEntry::Hour);
    stored.minutes = Time().Text(TimeEntry::Minute);
    stored.seconds = Time().Text(TimeEntry::Second);
    stored.noTimeLimit = timePanel_->NoTimeLimit();
    stored.book = session_->Book();
    stored.saveOnExit = Item("miSaveOnExit")->isChecked();
    stored.exactScores = Item("miExact")->isChecked();
    stored.fallingDiscs = boardView_->FallingDiscs();
    stored.highContrast = boardView_->HighContrast();
    stored.hashIndex = session_->TableExponent();
    stored.selectivity = session_->Selectivity();
    stored.language = languageName;
    stored.level = level_;
    stored.alwaysRate = Item("miAlwaysRate")->isChecked();
    // A failed write leaves the old file and says so in the status line; a read-only file
    // is left alone. The folder of the settings file (~/.config/Trevalk for an installed
    // program) is made when it is first needed.
    if (settingsFile_.isEmpty()) return;
    QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
    const FileStatus saved = WriteSettings(settingsFile_.toStdString(), stored);
    if (saved != FileStatus::Ok)
        SetStatusText(
            WindowText(saved == FileStatus::ReadOnly ? "SettingsReadOnly" : "SettingsSaveError")
                .toStdString() +
            ": " + QFile::encodeName(settingsFile_).toStdString());
}

void Tmainform::BuildSelectivityMenu() {
    QMenu* miSelect = findChild<QMenu*>("miSelect");
    selectGroup_ = new QActionGroup(this);
    for (int level = kMinSelectivity; level <= kMaxSelectivity; ++level) {
        QAction* item = miSelect->addAction(QString::number(level));
        item->setObjectName(QString("miSel%1").arg(level));
        item->setData(level);
        item->setCheckable(true);
        item->setChecked(level == session_->Selectivity());
        selectGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { miSelClick(item); });
    }
}

void Tmainform::miSelClick(QAction* item) {
    item->setChecked(true);
    session_->SetSelectivity(item->data().toInt());
}

void Tmainform::LoadLanguage(const std::string& name) {
    IniFile file;
    ReadLanguages(file);
    const std::vector<std::string> texts = LoadLanguageTexts(file, name);
    for (size_t i = 0; i < kControlKeys.size(); ++i) {
        const ControlKey& key = kControlKeys[i];
        const QString text = QString::fromStdString(texts[i]);
        const QString control =
            QString::fromUtf8(key.control.data(), static_cast<qsizetype>(key.control.size()));
        if (QAction* item = findChild<QAction*>(control)) {
            if (key.property == ControlText::Caption)
                item->setText(text);
            else
                item->setToolTip(text);
        } else if (QWidget* widget = client_->findChild<QWidget*>(control)) {
            if (key.property == ControlText::Hint) {
                widget->setToolTip(text);
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                label->setText(text);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setText(text);
            }
        }
    }
    // The board's option items have their own block of keys.
    for (const ControlKey& key : kBoardOptionKeys) {
        const std::string keyName = ControlKeyName(key);
        const std::string missing(kMissingText);
        std::string text = file.ReadString(name, keyName, missing);
        if (text == missing) text = file.ReadString("Deutsch", keyName, missing);
        const std::string control(key.control);
        Item(control.c_str())->setText(QString::fromStdString(text));
    }
    Item("miHashSize")
        ->setText(
            QString::fromStdString(HashSizeCaption(Text("_hashsize"), session_->TableEntries())));
    SetStatusText("");
    SetVariationText("");
    ClearSearchFigures();
    // The window's own texts; a language that lacks one shows the Deutsch text.
    windowTexts_.clear();
    const std::string missing(kMissingText);
    for (const char* key : kWindowTextKeys) {
        std::string value = file.ReadString(name, key, missing);
        if (value == missing) value = file.ReadString("Deutsch", key, missing);
        windowTexts_[key] = QString::fromStdString(value);
    }
    ApplyPlayAidTexts(file, name);
    // What a screen reader says for the board.
    boardView_->SetAccessibleTexts({WindowText("CellName"), WindowText("CellEmpty"),
                                    WindowText("CellYellow"), WindowText("CellRed"),
                                    WindowText("ColumnButtonName")});
    if (aboutBox_ != nullptr) {
        aboutBox_->SetTexts({WindowText("AboutTitle"), WindowText("AboutNotice"),
                             WindowText("AboutManual"), WindowText("AboutManualLink"),
                             WindowText("AboutThanks"), WindowText("AboutPlayers"),
                             WindowText("AboutBook"), WindowText("AboutBookAuthors"),
                             WindowText("AboutLicence"), WindowText("AboutCredits")});
    }
    if (helpWindow_ != nullptr) helpWindow_->setWindowTitle(WindowText("HelpTitle"));

    // Deutsch has the program's own help file; another language the file its HelpFile
    // key names beside it, or none. Help is offered when the language has a help file.
    const bool german = IsGermanLanguage(name);
    const std::string helpName = file.ReadString(name, "HelpFile", "");
    if (german) {
        languageHelpFile_ = helpFile_;
    } else if (!helpName.empty()) {
        // Only a file name counts: the help lies beside the program's help file.
        const QString plain = QFileInfo(QString::fromStdString(helpName)).fileName();
        languageHelpFile_ = QFileInfo(helpFile_).dir().filePath(plain);
    } else {
        languageHelpFile_.clear();
    }
    const bool hasHelp =
        german || (!languageHelpFile_.isEmpty() && QFileInfo(languageHelpFile_).isFile());
    Item("miHelp")->setEnabled(hasHelp);
    client_->findChild<QToolButton*>("btnHelp")->setEnabled(hasHelp);

    // Qt's own dialogs and message boxes (buttons, file dialog) in German for Deutsch.
    if (german && qtTranslator_ == nullptr) {
        auto* translator = new QTranslator(this);
        if (translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
            qtTranslator_ = translator;
        } else {
            delete translator;
        }
    } else if (!german && qtTranslator_ != nullptr) {
        QCoreApplication::removeTranslator(qtTranslator_);
        delete qtTranslator_;
        qtTranslator_ = nullptr;
    }
}

QString Tmainform::WindowText(const char* key) const {
    const auto found = windowTexts_.find(key);
    return found != windowTexts_.end()
               ? found->second
               : QString::fromUtf8(kMissingText.data(), kMissingText.size());
}

void Tmainform::BuildLanguageMenu() {
    IniFile file;
    ReadLanguages(file);
    QMenu* miLang = findChild<QMenu*>("miLang");
    languageGroup_ = new QActionGroup(this);
    for (const std::string& name : LanguageNames(file)) {
        // The item keeps the language's name; the caption only shows it ("&" is no
        // accelerator here).
        QString caption = QString::fromStdString(name);
        caption.replace("&", "&&");
        QAction* item = miLang->addAction(caption);
        item->setData(QString::fromStdString(name));
        item->setCheckable(true);
        item->setChecked(name == languageName);
        languageGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { miSpracheOnClick(item); });
    }
}

void Tmainform::miFallingDiscsClick() {
    FocusKeyInput();
    boardView_->SetFallingDiscs(Item("miFallingDiscs")->isChecked());
}

void Tmainform::miHighContrastClick() {
    FocusKeyInput();
    boardView_->SetHighContrast(Item("miHighContrast")->isChecked());
}

void Tmainform::miSpracheOnClick(QAction* item) {
    item->setChecked(true);
    languageName = item->data().toString().toStdString();
    LoadLanguage(languageName);
}

// --- The time panel ------------------------------------------------------------------

const TimeEntry& Tmainform::Time() const {
    return timePanel_->Entry();
}

void Tmainform::miSecClick() {
    timePanel_->SetSpinField(TimeEntry::Second);
}
void Tmainform::miMinClick() {
    timePanel_->SetSpinField(TimeEntry::Minute);
}
void Tmainform::miHourClick() {
    timePanel_->SetSpinField(TimeEntry::Hour);
}

void Tmainform::spnSecMouseUp() {
    timePanel_->SpinReleased();
    FocusKeyInput();
}

// --- Help and information ------------------------------------------------------------

void Tmainform::miHelpClick() {
    ShowHelpTopic("Inhalt");
}

void Tmainform::ShowHelpTopic(const QString& topic) {
    if (!languageHelpFile_.isEmpty()) helpWindow_->ShowTopic(languageHelpFile_, topic);
}

void Tmainform::ShowReadme() {
    // The information page of the language (what Trevalk is, its version, licence and
    // credits), not the developers' README.
    QString page = WindowText("InfoFile");
    if (page.isEmpty() || page.contains('/') || page.startsWith("?")) page = "Trevalk-Info.html";
    helpWindow_->ShowPage(folder_ + page);
}

void Tmainform::miTrevalkWebsiteClick() {
    ShowReadme();
}

void Tmainform::FormActivate() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    timePanel_->PlaceUpDown();
}

void Tmainform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (windowShown_ || formShowRunning_) return;
    formShowRunning_ = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    FormShow();
    formShowRunning_ = false;
}

void Tmainform::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void Tmainform::closeEvent(QCloseEvent* event) {
    // FormCloseQuery: a running computation stops; closing is always allowed.
    session_->Stop();
    closing_ = true;
    event->accept();
}

void Tmainform::btnExitClick() {
    session_->Stop();
    closing_ = true;
    seam_->ExitProgram(0);
}

DataFileState Tmainform::ReadLanguages(IniFile& file) const {
    if (options_.checkLanguageFile) return LoadLanguageFile(folder_.toStdString(), file);
    file.Load((folder_ + "lang.cfg").toStdString());
    return DataFileState::Good;
}

void Tmainform::ShowDataFileReport() {
    if (dataReport_.Empty()) return;
    QString text = WindowText("DataFilesBad");
    for (const DataFile& file : dataReport_.bad) {
        const char* leftOut = file.name == "book.sbk"    ? "DataLeftOutBook"
                              : file.name == "book.4bk"  ? "DataLeftOutDatabase"
                              : file.name == "proof.4bk" ? "DataLeftOutProof"
                              : file.name == "lang.cfg"  ? "DataLeftOutLanguage"
                                                         : "DataLeftOutPicture";
        text += "\n" + folder_ + QString::fromStdString(file.name) + " " +
                WindowText(file.state == DataFileState::Missing ? "DataMissing" : "DataDamaged") +
                ": " + WindowText(leftOut);
    }
    dataReport_ = DataFileReport{};
    seam_->ShowMessage(this, QCoreApplication::applicationName(), text, WindowSeam::Buttons::Ok);
}

void Tmainform::miInfoClick() {
    FocusKeyInput();
    seam_->ExecDialog(aboutBox_);
}

void Tmainform::LayOutClient() {
    // The controls keep their places at the first size; beyond it the board takes the
    // extra room, the panels on its right move with the right edge, the status lines with
    // the bottom, and the tool bar and the variation line stretch.
    const int dw = std::max(0, client_->width() - kClientWidth);
    const int dh = std::max(0, client_->height() - kClientHeight);
    for (const ControlEntry& entry : kControls) {
        if (entry.parent[0] != '\0') continue;
        QWidget* widget = client_->findChild<QWidget*>(entry.name, Qt::FindDirectChildrenOnly);
        if (widget == nullptr) continue;
        const std::string_view name = entry.name;
        if (name == "boardView") {
            widget->setGeometry(entry.left, entry.top, entry.width + dw, entry.height + dh);
        } else if (name == "Panel1") {
            widget->setGeometry(entry.left, entry.top, entry.width + dw, entry.height);
        } else if (name == "pnlStatusOwner") {
            widget->setGeometry(entry.left, entry.top + dh, entry.width + dw, entry.height);
            if (auto* variation = widget->findChild<QWidget*>("pnlHVar"))
                variation->resize(250 + dw, variation->height());
        } else if (name == "btnForceMove") {
            widget->move(entry.left + dw, entry.top + dh);
        } else if (entry.left >= 360) {
            widget->move(entry.left + dw, entry.top);
        }
    }
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) LayOutClient();
    if (watched == edtFocus_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The key field is a line edit, which would keep the editing keys for itself: in
        // it they are the menu items' shortcuts (copy and paste the move string, take
        // back, redo), and their items' commands when no shortcut took them. The time
        // fields keep them for their own text.
        if (const char* item = EditingKeyItem(*static_cast<QKeyEvent*>(event))) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->ignore();
            } else if (Item(item)->isEnabled()) {
                Item(item)->trigger();
            }
            return true;
        }
    }
    if (watched == edtFocus_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar key : text) Command([this, key] { edtFocusKeyPress(key); });
    }
    return QMainWindow::eventFilter(watched, event);
}

std::string Tmainform::Text(const char* key) const {
    return MessageText(key);
}

}  // namespace trevalk
