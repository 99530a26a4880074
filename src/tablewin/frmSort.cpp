/*
 * Builds the three-level sort dialog and keeps its sort key current while the user edits it.
 * setRsGrid fills every level's field list from a recordset and resets the key. Each change of a
 * level's field or direction runs levelChanged, which rebuilds that level's term through SortTerm
 * and joins the non-empty terms of all levels in order. OK, Cancel and Original Sort set the
 * Cancelled flag, and Original Sort also copies the stored original key, so the caller reads
 * SortKey and Cancelled only after the dialog closes.
 */
#include "tablewin/frmSort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/HeadCols.h"
#include "core/Help.h"
#include "core/HelpIDs.h"
#include "core/LookupCaches.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"

QString SortTerm(const QString& field, const QString& direction) {
    QString term = field + QLatin1Char(' ') + direction;
    // Only EMP gets the second column, and only when FormatFlag is exactly 1; the flag column's
    // name is read from EMP's gHeadCols entry and takes the same direction as the field.
    if (field == QLatin1String("EMP") && displayPrefs().FormatFlag == 1) {
        const QString flag = lookups().gHeadCols.item(QStringLiteral("EMP"))->FldFlag;
        term += QStringLiteral(", ") + flag + QLatin1Char(' ') + direction;
    }
    return term;
}

frmSort::frmSort(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("Sort"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QGridLayout(this);
    const char* const captions[Levels] = {"&Sort By", "&Then By", "Then &By"};
    for (int level = 0; level < Levels; ++level) {
        Level& row = m_levels[static_cast<size_t>(level)];
        auto* frame = new QGroupBox(QLatin1String(captions[level]));
        row.frame = frame;
        auto* inner = new QGridLayout(frame);
        row.fields = new QComboBox;
        row.fields->setObjectName(QStringLiteral("cboFlds(%1)").arg(level));
        row.ascending = new QRadioButton(QStringLiteral("&Ascending"));
        row.ascending->setObjectName(QStringLiteral("Sort1Opt(%1)").arg(level));
        // Every level starts ascending. The two buttons share their group box, so Qt's
        // auto-exclusivity pairs them within one level and not across levels.
        row.ascending->setChecked(true);
        row.descending = new QRadioButton(QStringLiteral("&Descending"));
        row.descending->setObjectName(QStringLiteral("Sort2Opt(%1)").arg(level));
        // The levels share their access keys: the dialog's own keys below serve them.
        row.ascending->setShortcut({});
        row.descending->setShortcut({});
        row.heading = new QLabel;
        row.heading->setObjectName(QStringLiteral("lblFlds(%1)").arg(level));
        row.heading->setEnabled(level == 0);  // greyed below the first level
        inner->addWidget(row.fields, 0, 0);
        inner->addWidget(row.ascending, 0, 1);
        inner->addWidget(row.heading, 1, 0);
        inner->addWidget(row.descending, 1, 1);
        layout->addWidget(frame, level, 0);
        // The state, however it was changed (mouse, keys, an assistive tool), not the click.
        connect(row.fields, &QComboBox::currentIndexChanged, this,
                [this, level] { levelChanged(level); });
        // Only ascending's toggled is watched: it fires both when ascending is checked and when
        // checking descending unchecks it, so one connection catches either direction change.
        connect(row.ascending, &QRadioButton::toggled, this,
                [this, level] { levelChanged(level); });
    }
    // Alt+A and Alt+D set the direction of the level that holds the focus.
    for (const bool descending : {false, true}) {
        const QRadioButton* button = descending ? m_levels[0].descending : m_levels[0].ascending;
        // The key sequence comes from the first level's button texts, so renaming those captions
        // changes the keys for all levels.
        auto* key = new QShortcut(QKeySequence::mnemonic(button->text()), this);
        connect(key, &QShortcut::activated, this, [this, descending] { setDirection(descending); });
    }
    m_btnOK = new QPushButton(QStringLiteral("OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnOriginal = new QPushButton(QStringLiteral("Original Sort"));
    m_btnOriginal->setObjectName(QStringLiteral("btnOriginal"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOriginal);
    buttons->addStretch();
    // The button column spans all Levels rows beside the group boxes.
    layout->addLayout(buttons, 0, 1, Levels, 1);
    connect(m_btnOK, &QPushButton::clicked, this, &frmSort::onOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &frmSort::reject);
    connect(m_btnOriginal, &QPushButton::clicked, this, &frmSort::onOriginal);
    SetFormHelpIDs(this, QStringLiteral("CSH_SORT"));
    EnableF1Popups(this);
}

// If the recordset throws, the fields gathered before the error are still offered; a null
// recordset leaves only (None) in each list.
void frmSort::setRsGrid(db::Recordset* rs) {
    QStringList names;
    try {
        if (rs) {
            rs->moveFirst();
            const Collection<QString>& known = lookups().gDataFieldNames;
            for (const QString& field : rs->fieldNames()) {
                // Flag fields and fields the dictionary does not describe are not offered.
                if (known.contains(field)) {
                    // The list shows the dictionary's value for the field, and that text is what
                    // levelChanged later passes to SortTerm and gFieldHeadings.
                    names << known.item(field);
                }
            }
        }
    } catch (const AppError& error) {
        ShowError(error);
    }
    names.sort(Qt::CaseInsensitive);
    for (Level& level : m_levels) {
        // clear() and addItem() fire currentIndexChanged, so levelChanged already runs here with
        // an empty or (None) selection; part and m_sortKey are still cleared explicitly below.
        level.fields->clear();
        level.fields->addItem(None);
        level.fields->addItems(names);
        level.fields->setCurrentIndex(0);
        level.part.clear();
    }
    m_sortKey.clear();
    // A freshly filled dialog counts as cancelled until OK or Original Sort is chosen.
    m_cancelled = true;
}

void frmSort::levelChanged(int index) {
    Level& level = m_levels.at(static_cast<size_t>(index));
    const QString field = level.fields->currentText();
    // Empty text occurs while the list is being cleared and its index is -1.
    if (field == None || field.isEmpty()) {
        level.part.clear();
        level.heading->clear();
    } else {
        try {
            level.heading->setText(lookups().gFieldHeadings.value(field));
            const QString direction =
                level.ascending->isChecked() ? QStringLiteral("ASC") : QStringLiteral("DESC");
            // If the lookup throws, part keeps its previous term, and the key below is rebuilt
            // with that old term for this level.
            level.part = SortTerm(field, direction) + QLatin1Char(',');
        } catch (const AppError& error) {
            ShowError(error);
        }
    }
    // Levels are joined in order and (None) levels add nothing, so gaps close up: EMP DESC at
    // level 0, none at level 1 and ESTAB ASC at level 2 give "EMP DESC," + "" + "ESTAB ASC,", and
    // the chop leaves "EMP DESC,ESTAB ASC".
    QString key;
    for (const Level& each : m_levels) {
        key += each.part;
    }
    // With every level at (None) the key is empty and nothing is chopped.
    key.chop(key.isEmpty() ? 0 : 1);
    m_sortKey = key;
}

// From outside every level (the buttons) the keys set the first level's direction.
void frmSort::setDirection(bool descending) {
    const QWidget* focus = focusWidget();
    const Level* target = &m_levels[0];
    for (const Level& level : m_levels) {
        // The frames are siblings, so at most one of them contains the focus; with focus on a
        // dialog button or nowhere, the first level stays the target.
        if (focus && level.frame->isAncestorOf(focus)) {
            target = &level;
        }
    }
    QRadioButton* button = descending ? target->descending : target->ascending;
    button->setFocus(Qt::ShortcutFocusReason);
    // click() goes through the button's normal path: if the state changes, toggled reaches
    // levelChanged and the key is rebuilt. Clicking a radio button that is already checked changes
    // nothing.
    button->click();
}

void frmSort::onOK() {
    m_cancelled = false;
    accept();
}

void frmSort::reject() {
    m_cancelled = true;
    QDialog::reject();
}

void frmSort::onOriginal() {
    // Without a stored original key, Original Sort acts exactly like Cancel.
    if (m_orgSortKey.isEmpty()) {
        reject();
        return;
    }
    // The stored key replaces whatever the levels built, and the dialog closes as if OK were
    // pressed.
    m_sortKey = m_orgSortKey;
    onOK();
}
