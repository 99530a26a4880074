/*
 * Builds the "Column" dialog, where the user orders, ticks and locks the entries of lstColList.
 * Moves come from the tall move button, whose press height picks First, Up, Down or Last through
 * MoveZone(), or from four keyboard buttons beside it; both routes call MoveCol(). OK copies
 * ticked entries into lsttmp and locked ones into lstLocked and sets folders().gColSelPending,
 * while Cancel clears that flag. Either way the dialog only hides, so the caller reads the lists
 * afterwards.
 */
#include "tablewin/frmSelCol.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/Help.h"
#include "core/HelpIDs.h"
#include "core/Tarvo2002.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace {

// In twips; at 96 dpi the button is about 25 by 85 pixels.
constexpr int kMoveButtonWidth = 375;    // twips
constexpr int kMoveButtonHeight = 1275;  // twips

QPushButton* button(const char* name, const char* caption) {
    auto* made = new QPushButton(QLatin1String(caption));
    made->setObjectName(QLatin1String(name));
    return made;
}

// Parented to the dialog but put in no layout, so it is deleted with the dialog yet never seen.
QListWidget* hiddenList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setFocusPolicy(Qt::NoFocus);  // never shown: it only holds entries
    list->hide();
    return list;
}

bool ticked(const QListWidgetItem* entry) {
    return entry->checkState() == Qt::Checked;
}

}  // namespace

frmSelCol::frmSelCol(QWidget* parent)
    : QDialog(parent),
      m_lstColList(new QListWidget),
      m_lsttmp(hiddenList("lsttmp", this)),
      m_lstLocked(hiddenList("lstLocked", this)),
      m_lstfulltmp(hiddenList("lstfulltmp", this)),
      m_cmdMove(button("cmdMove", "")),
      m_cmdSelect(button("cmdSelect", "Sel/UnSel Columns")),
      m_cmdLockCol(button("cmdLockCol", "Lock/Unlock Columns")),
      m_cmdOK(button("cmdOK", "OK")),
      m_cmdCancel(button("cmdCancel", "Cancel")),
      m_cmdHelp(button("cmdHelp", "&Help")) {
    setObjectName(QStringLiteral("frmSelCol"));
    setWindowTitle(QStringLiteral("Column"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_lstColList->setObjectName(QStringLiteral("lstColList"));
    m_lstColList->setAccessibleName(QStringLiteral("Columns"));
    m_cmdMove->setAccessibleName(QStringLiteral("Reorder Column"));
    m_cmdOK->setDefault(true);

    auto* layout = new QGridLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Select a field, then use the up and down buttons to place it in the "
                       "order you wish to have them displayed on the screen"));
    heading->setObjectName(QStringLiteral("lblColMove"));
    heading->setWordWrap(true);
    layout->addWidget(heading, 0, 0, 1, 3);
    layout->addWidget(m_lstColList, 1, 0, 4, 1);

    auto* order = new QLabel(QStringLiteral("Reorder Column"));
    order->setObjectName(QStringLiteral("lblOrder"));
    layout->addWidget(order, 1, 1, 1, 2);
    // Both sizes use the vertical dpi.
    const int dpi = logicalDpiY();
    m_cmdMove->setFixedSize(ui::twipsToPixels(kMoveButtonWidth, dpi),
                            ui::twipsToPixels(kMoveButtonHeight, dpi));
    // Tracking delivers mouse moves with no button held, so the tooltip follows the pointer over
    // the zones.
    m_cmdMove->setMouseTracking(true);
    m_cmdMove->installEventFilter(this);
    layout->addWidget(m_cmdMove, 2, 1);
    // The zones of the move button, as buttons of their own beside it for the keyboard; the
    // zone button itself takes no focus.
    m_cmdMove->setFocusPolicy(Qt::NoFocus);
    auto* zones = new QVBoxLayout;
    const std::pair<const char*, Move> moves[] = {
        {"First", Move::First}, {"Up", Move::Up}, {"Down", Move::Down}, {"Last", Move::Last}};
    for (const auto& [text, move] : moves) {
        // The empty name given here is replaced on the next line by "cmdMove" plus the caption,
        // such as "cmdMoveUp".
        QPushButton* zone = button("", text);
        zone->setObjectName(QStringLiteral("cmdMove") + QLatin1String(text));
        zone->setAccessibleName(QStringLiteral("Move column ") +
                                QString::fromLatin1(text).toLower());
        // Not auto-default, so a focused zone button leaves Enter with OK.
        zone->setAutoDefault(false);
        connect(zone, &QPushButton::clicked, this, [this, move] { MoveCol(move); });
        zones->addWidget(zone, 1);
    }
    layout->addLayout(zones, 2, 2);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each : {m_cmdSelect, m_cmdLockCol, m_cmdOK, m_cmdCancel, m_cmdHelp}) {
        buttons->addWidget(each);
    }
    layout->addLayout(buttons, 3, 1, 1, 2);

    connect(m_cmdSelect, &QPushButton::clicked, this, &frmSelCol::cmdSelect_Click);
    connect(m_cmdLockCol, &QPushButton::clicked, this, &frmSelCol::cmdLockCol_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmSelCol::onOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSelCol::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, [] { ui::msgBox(QStringLiteral("Nothing")); });
    SetFormHelpIDs(this, QStringLiteral("CSH_COLUMNS"));
    EnableF1Popups(this);
}

void frmSelCol::showEvent(QShowEvent* event) {
    // Each show selects the first entry and presets the cancelled flag, since one dialog is reused
    // and a previous OK left the flag false.
    if (m_lstColList->count() > 0) {
        m_lstColList->setCurrentRow(0);
    }
    m_cancelled = true;
    QDialog::showEvent(event);
}

std::optional<frmSelCol::Move> frmSelCol::MoveZone(int y, int height) {
    // Quarter and half of the height, halves to even.
    const int q = static_cast<int>(std::nearbyint(height / 4.0));
    const int h = static_cast<int>(std::nearbyint(height / 2.0));
    if (y < q) {
        return Move::First;
    }
    if (y >= q + 1 && y <= h) {
        return Move::Up;
    }
    if (y >= h + 1 && y <= 3 * q) {
        return Move::Down;
    }
    if (y > 3 * q + 1) {
        return Move::Last;
    }
    return std::nullopt;
}

bool frmSelCol::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cmdMove &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const std::optional<Move> zone =
            MoveZone(static_cast<int>(mouse->position().y()), m_cmdMove->height());
        if (zone) {
            // Indexed by the enum's value, so the order must match Move.
            static const char* const tips[] = {"First", "Up", "Down", "Last"};
            m_cmdMove->setToolTip(QLatin1String(tips[static_cast<int>(*zone)]));
            // Only a press moves the entry; a mouse move just updates the tooltip.
            if (event->type() == QEvent::MouseButtonPress) {
                MoveCol(*zone);
            }
        }
    }
    // The event is passed on, so the button still handles it.
    return QDialog::eventFilter(watched, event);
}

void frmSelCol::MoveCol(Move direction, bool toTop) {
    const int current = m_lstColList->currentRow();
    const int last = m_lstColList->count() - 1;
    // Nothing happens with no current entry, or when the entry is already at the end it would move
    // toward; Up with toTop at row 0 also stops here.
    if (current < 0) {
        return;
    }
    if ((direction == Move::First || direction == Move::Up) && current == 0) {
        return;
    }
    if ((direction == Move::Down || direction == Move::Last) && current == last) {
        return;
    }
    // After the take the list is one shorter, so count() is the last place: with 5 entries and row
    // 2 current, Down inserts at 3 and Last at 4.
    QListWidgetItem* entry = m_lstColList->takeItem(current);
    int place = 0;
    switch (direction) {
        case Move::First:
            place = 0;
            break;
        case Move::Up:
            place = toTop ? 0 : current - 1;
            break;
        case Move::Down:
            place = current + 1;
            break;
        case Move::Last:
            place = m_lstColList->count();
            break;
    }
    m_lstColList->insertItem(place, entry);  // the entry keeps its tick
    // The moved entry stays current, so repeated moves carry it further.
    m_lstColList->setCurrentRow(place);
}

void frmSelCol::cmdLockCol_Click() {
    QListWidgetItem* entry = m_lstColList->currentItem();
    if (!entry) {
        return;
    }
    const QString text = entry->text();
    // Any entry whose text contains "Locked" is unlocked by dropping as many trailing characters
    // as LockedSuffix has (nine).
    if (text.contains(QLatin1String("Locked"))) {
        entry->setText(text.left(text.size() - LockedSuffix.size()));
        return;
    }
    entry->setText(text + LockedSuffix);
    // A newly locked entry moves to the top of the list.
    MoveCol(Move::Up, true);
}

QString frmSelCol::EntryText(QString caption) {
    // "\r\n" is replaced first so that such a break becomes one blank rather than two.
    caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return caption;
}

void frmSelCol::cmdSelect_Click() {
    // Every entry gets the same state, alternating per click whatever the individual ticks were.
    const Qt::CheckState state = m_allTicked ? Qt::Unchecked : Qt::Checked;
    for (int i = m_lstColList->count() - 1; i >= 0; --i) {
        m_lstColList->item(i)->setCheckState(state);
    }
    m_allTicked = !m_allTicked;
}

void frmSelCol::onOK() {
    ui::Hourglass busy;
    for (int i = 0; i < m_lstColList->count(); ++i) {
        const QListWidgetItem* entry = m_lstColList->item(i);
        // An entry both ticked and locked goes into both lists.
        if (ticked(entry)) {
            m_lsttmp->addItem(entry->text());
        }
        if (entry->text().contains(QLatin1String("(Locked)"))) {
            m_lstLocked->addItem(entry->text());
        }
    }
    m_cancelled = false;
    // The pending flag is program-wide: true after OK, false after any cancel.
    folders().gColSelPending = true;
    accept();  // hides; the lists stay
}

void frmSelCol::reject() {
    m_cancelled = true;
    folders().gColSelPending = false;
    QDialog::reject();
}
