// Building the main window and its start-up and end. The game flow is in gameflow.cpp,
// the position files in positionfile.cpp, the search display in searchdisplay.cpp.
#include "app/mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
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
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <filesystem>

#include "app/aboutbox.h"
#include "engine/board.h"
#include "control/bookfiles.h"
#include "control/filelocations.h"
#include "engine/hashtable.h"
#include "app/helpwindow.h"
#include "settings/inifile.h"
#include "settings/langfile.h"
#include "settings/messagetable.h"
#include "app/pictures.h"
#include "settings/settingsfile.h"
#include "control/stopwatch.h"
#include "app/widgets.h"
#include "app/windowseam.h"

namespace trevalk {
namespace {


enum class Kind {
    Panel,        // no bevel
    LoweredPanel, // lowered inner bevel
    RaisedPanel,  // raised inner bevel
    HBevel,
    VBevel,
    ToolButton,
    Button,
    Label,
    CentredLabel, // centred both ways, small underlined font
    TitleLabel,   // centred at the top, small underlined font
    Edit,
    CheckBox,
    Memo,
    Picture,
    UpDown,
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

// Every control of the window. The search rows and the board cells are added by code.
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

    {"pnlBoard", Kind::LoweredPanel, "", 2, 36, 355, 305, "", ""},
    {"btnForceMove", Kind::Button, "", 360, 342, 105, 20, "&ziehen", ""},

    {"pnlMove", Kind::LoweredPanel, "", 360, 36, 105, 61, "", ""},
    {"lblOnMove", Kind::TitleLabel, "pnlMove", 2, 4, 101, 14, "am Zuge", ""},
    {"imgSmall", Kind::Picture, "pnlMove", 40, 28, 25, 25, "", ""},

    {"pnlZeit", Kind::LoweredPanel, "", 360, 100, 105, 85, "", ""},
    {"lblTimerpermove", Kind::TitleLabel, "pnlZeit", 2, 3, 101, 14, "Zeit pro Zug", ""},
    {"lblHour", Kind::Label, "pnlZeit", 8, 18, 28, 13, "Std.", ""},
    {"lblMin", Kind::Label, "pnlZeit", 36, 18, 28, 13, "Min.", ""},
    {"lblSec", Kind::Label, "pnlZeit", 64, 18, 28, 13, "Sek.", ""},
    {"edtHour", Kind::Edit, "pnlZeit", 8, 32, 24, 21, "00", ""},
    {"edtMin", Kind::Edit, "pnlZeit", 36, 32, 24, 21, "00", ""},
    {"edtSec", Kind::Edit, "pnlZeit", 64, 32, 24, 21, "10", ""},
    {"spnSec", Kind::UpDown, "pnlZeit", 88, 32, 13, 21, "", ""},
    {"chkNoTime", Kind::CheckBox, "pnlZeit", 8, 60, 92, 18, "unendlich", ""},

    {"pnlInfo", Kind::LoweredPanel, "", 360, 187, 105, 26, "", ""},
    {"lblInfo", Kind::CentredLabel, "pnlInfo", 1, 1, 103, 24, "Info", ""},

    {"Panel4", Kind::RaisedPanel, "", 360, 214, 105, 127, "", ""},

    {"pnlStatusOwner", Kind::Panel, "", 0, 364, 466, 19, "", ""},
    {"pnlStatus", Kind::LoweredPanel, "pnlStatusOwner", 0, 0, 215, 19, "", ""},
    {"pnlHVar", Kind::LoweredPanel, "pnlStatusOwner", 216, 0, 250, 19, "", ""},

    {"edtFocus", Kind::Edit, "", -20, 344, 17, 21, "", ""},
    {"mmoLog", Kind::Memo, "", 468, 36, 313, 325, "", ""},
};

// The seven rows of the search display: label field, default label, value field and
// sample value.
struct SearchRowEntry {
    const char* labelName;
    const char* label;
    const char* valueName;
    const char* value;
};
constexpr SearchRowEntry kSearchRows[7] = {
    {"pnlZug1", " Zug", "pnlZug2", "3"},
    {"pnlTiefe1", " Tiefe", "pnlTiefe2", "27.1/29"},
    {"pnlWert1", " Wert", "pnlWert2", "967"},
    {"pnlNodes1", " kKn.", "pnlNodes2", "3253264"},
    {"pnlTime1", " Zeit", "pnlTime2", "1:05 h"},
    {"pnlNodesPerSec1", " kKn/s", "pnlNodesPerSec2", "463"},
    {"pnlHash1", " Hash", "pnlHash2", "100%"},
};
constexpr int kSearchRowHeight = 18;
constexpr int kSearchLabelWidth = 44;
constexpr int kSearchValueWidth = 59;

// Menus and items. A "menu" entry opens a submenu; "-" is a separator.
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
    {"", "miFile", MenuKind::Separator, "", 0, false},
    {"miExit", "miFile", MenuKind::Item, "b&eenden", 0, false},

    {"miOptions", "", MenuKind::Menu, "&Optionen", 0, false},
    {"miOpponent", "miOptions", MenuKind::Menu, "&Gegner", 0, false},
    {"miSpRe", "miOpponent", MenuKind::Radio, "&Spieler - Rechner", 1, true},
    {"miReSp", "miOpponent", MenuKind::Radio, "&Rechner - Spieler", 2, false},
    {"miSpSp", "miOpponent", MenuKind::Radio, "S&pieler - Spieler", 3, false},
    {"miReRe", "miOpponent", MenuKind::Radio, "R&echner - Rechner", 0, false},
    {"miHashSize", "miOptions", MenuKind::Menu, "&Hashgröße = 7167 kB", 0, false},
    {"miHash16", "miHashSize", MenuKind::Radio, "0,5 MB", 16, false},
    {"miHash17", "miHashSize", MenuKind::Radio, "1 MB", 17, false},
    {"miHash18", "miHashSize", MenuKind::Radio, "2 MB", 18, false},
    {"miHash19", "miHashSize", MenuKind::Radio, "4 MB", 19, true},
    {"miHash20", "miHashSize", MenuKind::Radio, "8 MB", 20, false},
    {"miHash21", "miHashSize", MenuKind::Radio, "16 MB", 21, false},
    {"miHash22", "miHashSize", MenuKind::Radio, "32 MB", 22, false},
    {"miHash23", "miHashSize", MenuKind::Radio, "64 MB", 23, false},
    {"miHash24", "miHashSize", MenuKind::Radio, "128 MB", 24, false},
    {"miHash25", "miHashSize", MenuKind::Radio, "256 MB", 25, false},
    {"miHash26", "miHashSize", MenuKind::Radio, "512 MB", 26, false},
    {"miSelect", "miOptions", MenuKind::Menu, "Sel", 0, false},
    {"miBook", "miOptions", MenuKind::Check, "&Buch", 0, true},
    {"miLang", "miOptions", MenuKind::Menu, "S&prache", 0, false},
    {"", "miOptions", MenuKind::Separator, "", 0, false},
    {"miSaveSettings", "miOptions", MenuKind::Item, "Einstellungen &speichern", 0, false},
    {"miSaveOnExit", "miOptions", MenuKind::Check, "beim &Beenden speichern", 0, true},

    {"miGegner", "", MenuKind::Menu, "&Spiel", 0, false},
    {"miBack", "miGegner", MenuKind::Item, "Zug &zurücknehmen", 0, false},
    {"miZiehen", "miGegner", MenuKind::Item, "&ziehen", 0, false},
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
constexpr const char* kPictureButtons[] = {"btnNew",  "btnLoad",    "btnSave", "btnBack",
                                           "btnZieh", "btnCancel",  "btnSWe",  "btnAllWins",
                                           "btnHelp", "btnExit"};

// The window's font: close to the 8-point sans serif of the desktop it was drawn for,
// 11 pixels high.
QFont WindowFont() {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

// The window's texts read from its own block of each language section.
constexpr const char* kWindowTextKeys[] = {
    "PositionFilter",   "AllFilesFilter",  "HelpTitle",    "AboutTitle",   "AboutNotice",
    "AboutManual",      "AboutManualLink", "AboutThanks",  "AboutPlayers", "AboutBook",
    "AboutBookAuthors", "MoveCancelled",   "SeriesStopped"};

QFont SmallUnderlinedFont() {
    QFont font = WindowFont();
    font.setPixelSize(10);
    font.setUnderline(true);
    return font;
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

    // The engine's hooks. The search calls the pump at every node; only every 64th call
    // looks at the clock, and the window runs its event loop when enough time has passed.
    engine_.hooks.context = this;
    engine_.hooks.eventPump = [](void* window) {
        auto* form = static_cast<Tmainform*>(window);
        if (form->pumpCountdown_ != 0) {
            --form->pumpCountdown_;
            return;
        }
        form->pumpCountdown_ = 63;
        form->PumpEvents();
    };
    engine_.hooks.showStatus = [](void* window, const char* key) {
        static_cast<Tmainform*>(window)->SetStatusText(MessageText(key));
    };

    setObjectName("mainform");
    setFont(WindowFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle("Trevalk ");
    BuildControls();
    BuildMenus();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    FormCreate();
    // The information window comes right after the main window and lives as long.
    aboutBox_ = new TAboutBox(this, kVersion, [this] { ShowReadme(); });
    helpWindow_ = new HelpWindow(this);
}

Tmainform::~Tmainform() {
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
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);

    for (const ControlEntry& entry : kControls) {
        QWidget* parent = entry.parent[0] == '\0' ? client_ : client_->findChild<QWidget*>(entry.parent);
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
            case Kind::Label:
            case Kind::CentredLabel:
            case Kind::TitleLabel: {
                auto* label = new QLabel(caption, parent);
                label->setTextFormat(Qt::PlainText);
                if (entry.kind == Kind::CentredLabel) {
                    label->setAlignment(Qt::AlignCenter);
                    label->setFont(SmallUnderlinedFont());
                } else if (entry.kind == Kind::TitleLabel) {
                    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                    label->setFont(SmallUnderlinedFont());
                }
                widget = label;
                break;
            }
            case Kind::Edit: {
                auto* edit = new QLineEdit(caption, parent);
                edit->setMaxLength(entry.name == std::string_view("edtFocus") ? 32767 : 2);
                widget = edit;
                break;
            }
            case Kind::CheckBox:
                widget = new QCheckBox(caption, parent);
                widget->setFocusPolicy(Qt::NoFocus);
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
            case Kind::UpDown:
                widget = new UpDown(parent);
                break;
        }
        widget->setObjectName(entry.name);
        widget->setGeometry(entry.left, entry.top, entry.width, entry.height);
        if (entry.hint[0] != '\0') widget->setToolTip(QString::fromUtf8(entry.hint));
    }

    // The search display: seven rows of a label field and a value field.
    QWidget* panel4 = client_->findChild<QWidget*>("Panel4");
    for (int k = 0; k < 7; ++k) {
        const SearchRowEntry& row = kSearchRows[k];
        auto* label = new QLabel(QString::fromUtf8(row.label), panel4);
        label->setObjectName(row.labelName);
        label->setGeometry(1, k * kSearchRowHeight, kSearchLabelWidth, kSearchRowHeight);
        auto* value = new QLabel(QString::fromUtf8(row.value), panel4);
        value->setObjectName(row.valueName);
        value->setGeometry(1 + kSearchLabelWidth, k * kSearchRowHeight, kSearchValueWidth,
                           kSearchRowHeight);
        value->setAlignment(Qt::AlignCenter);
        for (QLabel* field : {label, value}) {
            field->setTextFormat(Qt::PlainText);
            field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        searchLabels_[static_cast<size_t>(k)] = label;
        searchValues_[static_cast<size_t>(k)] = value;
    }
    LeftAlignSearchLabels();

    pnlBoard_ = client_->findChild<QFrame*>("pnlBoard");
    pnlBoard_->setCursor(Qt::CrossCursor);
    // The one-pixel gaps between the cells show the board's dark blue.
    QPalette boardPalette = pnlBoard_->palette();
    boardPalette.setColor(QPalette::Window, QColor(14, 42, 110));
    pnlBoard_->setPalette(boardPalette);
    pnlBoard_->setAutoFillBackground(true);
    imgSmall_ = client_->findChild<PictureLabel*>("imgSmall");
    pnlStatus_ = client_->findChild<QLabel*>("pnlStatus");
    pnlHVar_ = client_->findChild<QLabel*>("pnlHVar");
    for (QLabel* line : {pnlStatus_, pnlHVar_}) {
        line->setTextFormat(Qt::PlainText);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->setIndent(3);
    }
    edtFocus_ = client_->findChild<QLineEdit*>("edtFocus");
    edtFocus_->installEventFilter(this);
    edtSec_ = client_->findChild<QLineEdit*>("edtSec");
    spnSec_ = client_->findChild<UpDown*>("spnSec");
    spnSec_->SetRange(-1, 99);
    spnSec_->SetPosition(10);
    // The up-down control writes nothing itself: the time entry decides what its steps
    // do to the fields (ShowTime copies the result).
    spnSec_->SetAssociate(nullptr);
    QWidget* pnlZeit = client_->findChild<QWidget*>("pnlZeit");
    timeFields_ = {pnlZeit->findChild<QLineEdit*>("edtHour"), pnlZeit->findChild<QLineEdit*>("edtMin"),
                   edtSec_};
    for (QLineEdit* field : timeFields_) field->installEventFilter(this);
    chkNoTime_ = client_->findChild<QCheckBox*>("chkNoTime");
    mmoLog_ = client_->findChild<QPlainTextEdit*>("mmoLog");
    btnForceMove_ = client_->findChild<QPushButton*>("btnForceMove");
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
            (std::string_view(entry.parent) == "miOpponent" ? modeGroup : hashGroup)->addAction(action);
    }

    // The options menu explains its short "Sel" in a tooltip.
    findChild<QMenu*>("miOptions")->setToolTipsVisible(true);

    // The time panel's context menu: which field the up-down control steps.
    auto* popTime = new QMenu(this);
    popTime->setObjectName("popTime");
    QActionGroup* unitGroup = new QActionGroup(this);
    for (const auto& [name, caption] : {std::pair{"miSec", "Sekunden"}, std::pair{"miMin", "Minuten"},
                                        std::pair{"miHour", "Stunden"}}) {
        QAction* action = popTime->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(std::string_view(name) == "miSec");
        unitGroup->addAction(action);
    }
    QWidget* pnlZeit = client_->findChild<QWidget*>("pnlZeit");
    for (QWidget* widget : {pnlZeit, pnlZeit->findChild<QWidget*>("lblTimerpermove"),
                            pnlZeit->findChild<QWidget*>("edtHour"),
                            pnlZeit->findChild<QWidget*>("edtMin"), static_cast<QWidget*>(edtSec_),
                            static_cast<QWidget*>(spnSec_)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [widget, popTime](const QPoint& at) { popTime->popup(widget->mapToGlobal(at)); });
    }
}

QAction* Tmainform::Item(const char* name) const { return findChild<QAction*>(name); }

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
        if (picture.isNull()) missing << folder_ + file;
        return picture;
    };
    picRed_ = load("Red.bmp");
    picYellow_ = load("Yellow.bmp");
    picEmpty_ = load("back.bmp");
    picSmallRed_ = Transparent(load("smallr.bmp"));
    picSmallYellow_ = Transparent(load("smally.bmp"));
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
    if (!missing.isEmpty()) {
        // The program goes on with empty pictures in their places.
        seam_->ShowMessage(this, QCoreApplication::applicationName(),
                           QString::fromUtf8("Diese Bilddateien fehlen oder sind nicht lesbar; "
                                             "an ihrer Stelle bleibt das Bild leer:\n") +
                               missing.join('\n'),
                           WindowSeam::Buttons::Ok);
    }
}

void Tmainform::BuildBoard() {
    const int s = pnlBoard_->width() / 7;
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < 6; ++r) {
            auto* cell = new PictureLabel(pnlBoard_);
            const int tag = c * 6 + r;
            cell->setObjectName(QString("cell%1").arg(tag));
            cell->setProperty("tag", tag);
            cell->setGeometry(c * s + 3, r * s + 3, s - 1, s - 1);
            cell->SetPicture(picEmpty_);
            cellImages_[static_cast<size_t>(tag)] = cell;
            connect(cell, &PictureLabel::clicked, this, [this, cell] { BoardOnClick(cell); });
        }
        auto* button = new QPushButton(QString("&%1").arg(c + 1), client_);
        button->setObjectName(QString("columnButton%1").arg(c + 1));
        button->setProperty("tag", c);
        button->setFocusPolicy(Qt::NoFocus);
        const int height = btnForceMove_->height() >= 20 ? btnForceMove_->height() : 20;
        button->setGeometry(c * s + 5, pnlBoard_->y() + pnlBoard_->height() + 1, s + 1, height);
        columnButtons_[static_cast<size_t>(c)] = button;
        connect(button, &QPushButton::clicked, this, [this, button] { btnNumbersClick(button); });
    }
}

void Tmainform::ConnectHandlers() {
    const auto onButton = [this](const char* name, void (Tmainform::*handler)()) {
        connect(client_->findChild<QAbstractButton*>(name), &QAbstractButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    const auto onItem = [this](const char* name, void (Tmainform::*handler)()) {
        connect(Item(name), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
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
    for (const char* name : {"miSpRe", "miReSp", "miSpSp", "miReRe"}) {
        QAction* item = Item(name);
        connect(item, &QAction::triggered, this, [this, item] { miGegnerClick(item); });
    }
    for (int exponent = kMinHashIndex; exponent <= kMaxHashIndex; ++exponent) {
        QAction* item = HashItem(exponent);
        connect(item, &QAction::triggered, this, [this, item] { miHashClick(item); });
    }
    for (const char* name : {"miWin", "miLose"}) {
        QAction* item = Item(name);
        connect(item, &QAction::triggered, this, [this, item] { miLoseClick(item); });
    }
    connect(timeWin_, &QTimer::timeout, this, &Tmainform::timeWinTimer);

    // The time panel.
    for (const TimeEntry::Field field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second}) {
        connect(TimeField(field), &QLineEdit::textChanged, this,
                [this, field] { TimeFieldChange(field); });
    }
    connect(spnSec_, &UpDown::positionChanged, this, [this](int position) {
        // The control stood at the time entry's position before this step.
        timeEntry_.Step(position > timeEntry_.SpinPosition() ? 1 : -1);
        ShowTime();
    });
    connect(spnSec_, &UpDown::released, this, &Tmainform::spnSecMouseUp);
    onItem("miSec", &Tmainform::miSecClick);
    onItem("miMin", &Tmainform::miMinClick);
    onItem("miHour", &Tmainform::miHourClick);

    // Settings, help and information.
    onItem("miSaveSettings", &Tmainform::miSaveSettingsClick);
    onItem("miHelp", &Tmainform::miHelpClick);
    onButton("btnHelp", &Tmainform::miHelpClick);
    onItem("miTrevalkWebsite", &Tmainform::miTrevalkWebsiteClick);
}

void Tmainform::FormCreate() {
    LoadPictures();
    imgSmall_->SetPicture(picSmallRed_);
    currentModeItem_ = Item("miSpRe");
    BuildBoard();
    ConnectHandlers();
    for (int c = 0; c <= 8; ++c) engine_.pos.board[c][0] = engine_.pos.board[c][7] = kBorder;
    for (int r = 0; r <= 7; ++r) engine_.pos.board[0][r] = engine_.pos.board[8][r] = kBorder;
    setWindowTitle(windowTitle() + kVersion);
    LoadBook(engine_.bookData, folder_.toStdString());
    prover_.LoadProofDatabase(folder_.toStdString());
    btnNewClick();
    ProcessMessages();
}

void Tmainform::FormShow() {
    ProcessMessages();
    LoadSettings();
    ProcessMessages();
    windowShown_ = true;
    FocusKeyInput();
    // The proofs' table and threads are set up once the window is on the screen, so that
    // the first computer move's time goes to the move. A computation started first sets
    // them up itself.
    QTimer::singleShot(0, this, [this] {
        if (!engine_.flags.computerThinking) prover_.Prepare();
    });
}

void Tmainform::LoadSettings() {
    const StoredSettings stored = ReadSettings(settingsFile_.toStdString());
    // Each text runs its field's validation, so "75" seconds shows as 00:01:15.
    timeEntry_.SetText(TimeEntry::Hour, stored.hours);
    timeEntry_.SetText(TimeEntry::Minute, stored.minutes);
    timeEntry_.SetText(TimeEntry::Second, stored.seconds);
    timeEntry_.TakeSelection();
    ShowTime();
    chkNoTime_->setChecked(stored.noTimeLimit);
    engine_.settings.bookEnabled = stored.book;
    Item("miSaveOnExit")->setChecked(stored.saveOnExit);
    engine_.settings.memTestEnabled = stored.memTest;
    Item("miBook")->setChecked(engine_.settings.bookEnabled);
    Item("miExact")->setChecked(stored.exactScores);
    {
        // A language that lang.cfg lacks would show "????" everywhere: its texts come
        // from Deutsch instead, and the menu marks that language.
        IniFile languages;
        languages.Load((folder_ + "lang.cfg").toStdString());
        languageName = UsableLanguage(languages, stored.language);
    }
    engine_.settings.selectivity = stored.selectivity;
    BuildSelectivityMenu();
    // The texts first: setting up the table shows "_inithash" and "_hashinit" and writes
    // the hash-size caption from "_hashsize".
    LoadLanguage(languageName);
    SetUpHashTable(EffectiveHashIndex(stored.hashIndex, options_.hashIndex), false);
    BuildLanguageMenu();
    // The up-down control always starts on the seconds, whatever was chosen before.
    timeEntry_.SetSpinPosition(TimeEntry::Value(timeEntry_.Text(TimeEntry::Second)));
    miSecClick();
    settingsLoaded_ = true;
}

void Tmainform::SaveSettings() {
    for (const TimeEntry::Field field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second})
        TimeFieldExit(field);
    StoredSettings stored;
    stored.hours = timeEntry_.Text(TimeEntry::Hour);
    stored.minutes = timeEntry_.Text(TimeEntry::Minute);
    stored.seconds = timeEntry_.Text(TimeEntry::Second);
    stored.noTimeLimit = chkNoTime_->isChecked();
    stored.book = engine_.settings.bookEnabled;
    stored.saveOnExit = Item("miSaveOnExit")->isChecked();
    stored.exactScores = Item("miExact")->isChecked();
    stored.hashIndex = engine_.settings.hashIndex;
    stored.selectivity = engine_.settings.selectivity;
    stored.language = languageName;
    // A failed write leaves the old file and is not reported. The folder of the settings
    // file (~/.config/Trevalk for an installed program) is made when it is first needed.
    if (settingsFile_.isEmpty()) return;
    QDir().mkpath(QFileInfo(settingsFile_).absolutePath());
    WriteSettings(settingsFile_.toStdString(), stored);
}

void Tmainform::BuildSelectivityMenu() {
    QMenu* miSelect = findChild<QMenu*>("miSelect");
    selectGroup_ = new QActionGroup(this);
    for (int level = kMinSelectivity; level <= kMaxSelectivity; ++level) {
        QAction* item = miSelect->addAction(QString::number(level));
        item->setObjectName(QString("miSel%1").arg(level));
        item->setData(level);
        item->setCheckable(true);
        item->setChecked(level == engine_.settings.selectivity);
        selectGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { miSelClick(item); });
    }
}

void Tmainform::miSelClick(QAction* item) {
    item->setChecked(true);
    engine_.settings.selectivity = item->data().toInt();
}

void Tmainform::LoadLanguage(const std::string& name) {
    IniFile file;
    file.Load((folder_ + "lang.cfg").toStdString());
    const std::vector<std::string> texts = LoadLanguageTexts(file, name);
    for (size_t i = 0; i < kControlKeys.size(); ++i) {
        const ControlKey& key = kControlKeys[i];
        const QString text = QString::fromStdString(texts[i]);
        const QString control = QString::fromUtf8(key.control.data(), static_cast<qsizetype>(key.control.size()));
        if (QAction* item = findChild<QAction*>(control)) {
            if (key.property == ControlText::Caption) item->setText(text);
            else item->setToolTip(text);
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
    Item("miHashSize")->setText(
        QString::fromStdString(HashSizeCaption(Text("_hashsize"), engine_.tt.hashSize)));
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
    if (aboutBox_ != nullptr) {
        aboutBox_->SetTexts({WindowText("AboutTitle"), WindowText("AboutNotice"),
                             WindowText("AboutManual"), WindowText("AboutManualLink"),
                             WindowText("AboutThanks"), WindowText("AboutPlayers"),
                             WindowText("AboutBook"), WindowText("AboutBookAuthors")});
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
    file.Load((folder_ + "lang.cfg").toStdString());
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
        ProcessMessages();
    }
}

void Tmainform::miSpracheOnClick(QAction* item) {
    item->setChecked(true);
    languageName = item->data().toString().toStdString();
    LoadLanguage(languageName);
}

// --- The time panel ------------------------------------------------------------------

void Tmainform::ShowTime() {
    showingTime_ = true;
    const int selected = timeEntry_.TakeSelection();
    for (const TimeEntry::Field field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second}) {
        QLineEdit* edit = TimeField(field);
        const QString text = QString::fromStdString(timeEntry_.Text(field));
        if (edit->text() != text) edit->setText(text);
        if (selected == field) edit->setSelection(0, 2);
        // The field the up-down control steps has the tooltip colour.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, field == timeEntry_.SpinField()
                                             ? palette.color(QPalette::ToolTipBase)
                                             : QApplication::palette(edit).color(QPalette::Base));
        edit->setPalette(palette);
    }
    spnSec_->SetPosition(timeEntry_.SpinPosition());
    timePerMove = timeEntry_.TimePerMove();
    showingTime_ = false;
}

void Tmainform::TimeFieldChange(TimeEntry::Field field) {
    if (showingTime_) return;
    timeEntry_.SetText(field, TimeField(field)->text().toStdString());
    // Like an up-down control bound to its field, the next step starts from what the
    // field now shows.
    if (field == timeEntry_.SpinField())
        timeEntry_.SetSpinPosition(TimeEntry::Value(timeEntry_.Text(field)));
    ShowTime();
}

void Tmainform::TimeFieldExit(TimeEntry::Field field) {
    timeEntry_.Exit(field);
    ShowTime();
}

void Tmainform::miSecClick() {
    timeEntry_.SetSpin(TimeEntry::Second);
    Item("miSec")->setChecked(true);
    ShowTime();
}

void Tmainform::miMinClick() {
    timeEntry_.SetSpin(TimeEntry::Minute);
    Item("miMin")->setChecked(true);
    ShowTime();
}

void Tmainform::miHourClick() {
    timeEntry_.SetSpin(TimeEntry::Hour);
    Item("miHour")->setChecked(true);
    ShowTime();
}

void Tmainform::spnSecMouseUp() {
    timeEntry_.SpinReleased();
    ShowTime();
    FocusKeyInput();
}

// --- Help and information ------------------------------------------------------------

void Tmainform::miHelpClick() { ShowHelpTopic("Inhalt"); }

void Tmainform::ShowHelpTopic(const QString& topic) {
    if (!languageHelpFile_.isEmpty()) helpWindow_->ShowTopic(languageHelpFile_, topic);
}

void Tmainform::ShowReadme() {
    helpWindow_->ShowMarkdown(folder_ + "README.md");
}

void Tmainform::miTrevalkWebsiteClick() {
    ShowReadme();
}

void Tmainform::FormActivate() {
    if (activatedOnce_) return;
    activatedOnce_ = true;
    spnSec_->move(edtSec_->x() + edtSec_->width() + 2, spnSec_->y());
    for (QPushButton* button : columnButtons_)
        button->resize(button->width(), btnForceMove_->height());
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
    engine_.flags.abortSearch = true;
    closing_ = true;
    event->accept();
}

void Tmainform::btnExitClick() {
    engine_.flags.abortSearch = true;
    closing_ = true;
    seam_->ExitProgram(0);
}

void Tmainform::miInfoClick() {
    FocusKeyInput();
    seam_->ExecDialog(aboutBox_);
}

bool Tmainform::eventFilter(QObject* watched, QEvent* event) {
    for (const TimeEntry::Field field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second}) {
        if (watched != TimeField(field)) continue;
        if (event->type() == QEvent::FocusOut) {
            TimeFieldExit(field);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The help key opens the topic of the time entry.
            if (key->key() == Qt::Key_F1) {
                ShowHelpTopic("6");
                return true;
            }
            // Return or Enter finishes the entry and gives the keys back to the board.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                TimeFieldExit(field);
                FocusKeyInput();
                return true;
            }
            // Only digits and backspace reach the fields: other typed characters are
            // dropped; keys without a printable character (arrows, Delete) work as usual.
            const QString text = key->text();
            if (!text.isEmpty() && text[0] >= QChar(' ') && text[0] != QChar(0x7F) &&
                !(text[0] >= QChar('0') && text[0] <= QChar('9')))
                return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == edtFocus_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar key : text) edtFocusKeyPress(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tmainform::ProcessMessages() {
    lastPumpMs_ = TickCount();
    QCoreApplication::processEvents();
}

void Tmainform::PumpEvents() {
    const uint32_t now = TickCount();
    if (now - lastPumpMs_ < kPumpIntervalMs) return;
    lastPumpMs_ = now;
    if (liveFigures_ && now - lastFiguresMs_ >= kFiguresIntervalMs) {
        lastFiguresMs_ = now;
        RefreshLiveFigures();
    }
    QCoreApplication::processEvents();
}

std::string Tmainform::Text(const char* key) const { return MessageText(key); }

}  // namespace trevalk
