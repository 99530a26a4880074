/*
 * The Preferences dialog keeps seven check boxes tied to short flags of the shared DisplayPrefs,
 * with OK, Cancel, font and help buttons. The constructor loads the stored flags and sets
 * Cancelled. Showing the dialog ticks the boxes from the flags, and each toggle writes straight
 * back into its flag, so the prefs change while the dialog is open. OK saves and clears Cancelled;
 * reject reloads the stored flags, undoing those edits. The font button hands the chosen font to
 * ApplyGridFontEverywhere, which reaches the shell and every window tagged "GRID".
 */
#include "mainwin/frmPreferences.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/FormFont.h"
#include "core/Help.h"
#include "core/LoadedWindows.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "platform/base/AppError.h"
#include "platform/ui/Dialogs.h"

namespace {

// The object name is what kHelpIds and findChild look the box up by.
QCheckBox* makeBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(QFont(QLatin1String(kFontName), 12));
    return box;
}

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(QFont(QLatin1String(kFontName), 9.75));
    button->setAutoDefault(false);  // Enter does nothing by itself
    return button;
}

// Help-context ids of the controls, part of the dialog's design (no help-id table group
// serves this dialog); the help file has a topic for each.
constexpr std::pair<const char*, long> kHelpIds[] = {
    {"chkFormat", 2001},    {"chkShowRow", 2002},  {"chkToolTips", 2003}, {"chkMergeCol", 2004},
    {"chkGreenline", 2005}, {"chkGridline", 2006}, {"chkLayout", 2007},   {"cmdOK", 2008},
    {"cmdCancel", 2009},    {"cmdFont", 2010},     {"cmdHelp", 2011},
};

}  // namespace

frmPreferences::frmPreferences(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_chkFormat(makeBox("chkFormat", QStringLiteral("&Format Data"), this)),
      m_chkShowRow(makeBox("chkShowRow", QStringLiteral("Show Row &Numbers"), this)),
      m_chkToolTips(makeBox("chkToolTips", QStringLiteral("Show &Tool Tips"), this)),
      m_chkMergeCol(makeBox("chkMergeCol", QStringLiteral("&Merge duplicate column values"), this)),
      m_chkGreenline(makeBox("chkGreenline", QStringLiteral("Computer Paper Display"), this)),
      m_chkGridline(makeBox("chkGridline", QStringLiteral("Add Grid &Lines"), this)),
      m_chkLayout(makeBox("chkLayout", QStringLiteral("Include &Record Layout"), this)),
      m_cmdOK(makeButton("cmdOK", QStringLiteral("&Ok"), this)),
      m_cmdCancel(makeButton("cmdCancel", QStringLiteral("&Cancel"), this)),
      m_cmdFont(makeButton("cmdFont", QStringLiteral("C&hange Font..."), this)),
      m_cmdHelp(makeButton("cmdHelp", QStringLiteral("&Help"), this)) {
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);

    // Two columns: four boxes on the left, three on the right.
    auto* boxes = new QGridLayout;
    boxes->addWidget(m_chkFormat, 0, 0);
    boxes->addWidget(m_chkShowRow, 1, 0);
    boxes->addWidget(m_chkToolTips, 2, 0);
    boxes->addWidget(m_chkMergeCol, 3, 0);
    boxes->addWidget(m_chkGreenline, 0, 1);
    boxes->addWidget(m_chkGridline, 1, 1);
    boxes->addWidget(m_chkLayout, 2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_cmdOK, m_cmdCancel, m_cmdFont, m_cmdHelp}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, in step with the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Load: the flags as stored.
    DisplayPrefs& prefs = displayPrefs();
    prefs.load();
    // Cancelled stays true unless onOK runs, so any other way out of the dialog reports cancelled.
    prefs.Cancelled = true;
    m_chkFormat->setToolTip(
        QStringLiteral("The format flag can only be changed when the grid screens are closed"));

    // Each box is paired with a pointer to its member of DisplayPrefs; flagOf and showEvent both
    // walk this table.
    m_boxes = {{{m_chkFormat, &DisplayPrefs::FormatFlag},
                {m_chkShowRow, &DisplayPrefs::ShowRowFlag},
                {m_chkToolTips, &DisplayPrefs::ToolTipsFlag},
                {m_chkMergeCol, &DisplayPrefs::MergeColFlag},
                {m_chkGreenline, &DisplayPrefs::GreenLineFlag},
                {m_chkGridline, &DisplayPrefs::GridLineFlag},
                {m_chkLayout, &DisplayPrefs::LayoutFlag}}};
    // Every change of a box counts, however it came: mouse, keyboard, the accessibility bus
    // or the dialog itself.
    for (const auto& entry : m_boxes) {
        QCheckBox* box = entry.first;
        connect(box, &QCheckBox::toggled, this, [this, box] { boxChanged(box); });
    }
    connect(m_cmdOK, &QPushButton::clicked, this, &frmPreferences::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmPreferences::reject);
    connect(m_cmdFont, &QPushButton::clicked, this, &frmPreferences::onFont);
    for (const auto& [name, id] : kHelpIds) {
        setWhatsThisHelpID(findChild<QWidget*>(QLatin1String(name)), id);
    }
    EnableF1Popups(this);
}

// Returns a reference into the live DisplayPrefs, so assigning through it changes the flag itself;
// a box missing from m_boxes throws AppError with InvalidArgument.
short& frmPreferences::flagOf(QCheckBox* box) {
    for (const auto& [candidate, flag] : m_boxes) {
        if (candidate == box) {
            return displayPrefs().*flag;
        }
    }
    throw AppError(err::InvalidArgument);
}

void frmPreferences::boxChanged(QCheckBox* box) {
    // Example: ticking the merge box writes 1 to MergeColFlag, then checks the grid-line box,
    // whose toggled signal writes 1 to GridLineFlag as well; if that box is already checked,
    // setChecked emits nothing.
    flagOf(box) = box->isChecked() ? 1 : 0;
    if (box == m_chkMergeCol) {
        // Merged cells read badly without lines between them.
        m_chkGridline->setChecked(true);
    }
}

void frmPreferences::showEvent(QShowEvent* event) {
    // Flags read one by one: ticking the merge box may change the grid-lines flag on the way.
    for (const auto& [box, flag] : m_boxes) {
        box->setChecked(displayPrefs().*flag != 0);
    }
    QDialog::showEvent(event);
}

void frmPreferences::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // no cancel button: Esc does nothing
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPreferences::onOK() {
    DisplayPrefs& prefs = displayPrefs();
    // Stores the flags the toggles wrote, then clearing Cancelled tells callers the dialog ended
    // with OK.
    prefs.save();
    prefs.Cancelled = false;
    accept();
}

void frmPreferences::reject() {
    DisplayPrefs& prefs = displayPrefs();
    // Reloading discards every toggle made while open, since each one was written straight into
    // the shared prefs.
    prefs.load();
    prefs.Cancelled = true;
    QDialog::reject();
}

void frmPreferences::onFont() {
    ui::FontDialogRequest request;
    // With no shell the dialog opens on its own default font.
    if (Shell* main = shell()) {
        const QFont current = main->GlobalFont();
        request.font = {current.family(), current.pointSizeF(), current.bold(), current.italic()};
    }
    request.effects = true;
    const std::optional<ui::FontChoice> choice = ui::showFont(request);
    // A dismissed font dialog changes nothing.
    if (!choice) {
        return;
    }
    QFont font(choice->name);
    font.setPointSizeF(choice->size);
    font.setBold(choice->bold);
    font.setItalic(choice->italic);
    ApplyGridFontEverywhere(font);
}

// Sets the shell's global font, then updates each loaded window whose tag is "GRID" in any letter
// case; other windows are left alone.
void ApplyGridFontEverywhere(const QFont& font) {
    if (Shell* main = shell()) {
        main->setGlobalFont(font);
    }
    for (QWidget* window : LoadedWindows()) {
        if (TagOf(window).toUpper() != QLatin1String("GRID")) {
            continue;
        }
        // The window itself takes only the family and keeps its own size and style, while
        // ApplyFormFont and the named grid controls get the whole chosen font.
        QFont own = window->font();
        own.setFamily(font.family());
        window->setFont(own);
        ApplyFormFont(window, font);
        // What a window lacks is skipped: the browse window has no category list or tree.
        for (const char* name : {"TDBGGridView", "cboCategory", "ssGridTree"}) {
            if (auto* member = window->findChild<QWidget*>(QLatin1String(name))) {
                member->setFont(font);
            }
        }
    }
}
