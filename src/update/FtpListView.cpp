/*
 * Shows an FTP directory listing in a three-column tree widget (name, size, date) with a tick box
 * in each row's first column. showListing rebuilds all rows from a parsed listing: a
 * parent-directory row first, then directories, then links and files. Custom item roles hold each
 * row's icon key, its remote path or link target, and the last tick state seen, which rowChanged
 * compares to tell tick changes from other edits. Folder ticks are undone, file ticks flip the
 * row's selection, and ticksChanged reports either. Renames are started by renameSelected and
 * always reverted.
 */
#include "update/FtpListView.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QStyle>

#include "core/Settings.h"
#include "platform/ftp/Listing.h"
#include "platform/ui/Dialogs.h"
#include "update/FtpListAccessible.h"
#include "update/FtpTexts.h"

namespace {

// Column 0 data holding the remote path for files or the link target for links; it stays empty for
// folders and the parent row.
constexpr int kTagRole = Qt::UserRole;
// The key into m_imgSmallIcon, also used to tell folders and links from files.
constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kCheckRole = Qt::UserRole + 2;  // the tick as last seen, to tell tick changes

void showListingWarning(const QString& lines) {
    ui::msgBox(QStringLiteral("Some non-UNIX or non-DOS listing were encountered. \n"
                              "This only supports UNIX and DOS listings. \n\n"
                              "Here are some of the lines that failed: \n\n") +
                   lines,
               ui::MsgStyle::Information, kAppTitle);
}

}  // namespace

FtpListView::FtpListView(QWidget* parent) : QTreeWidget(parent) {
    installFtpListAccessibility();
    setObjectName(QStringLiteral("lvwListing"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    // The Size heading is right-aligned, as each row's size cell is in makeRow.
    headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit openRequested(); });
    // itemChanged carries both tick changes and the refused rename; rowChanged tells them apart.
    connect(this, &QTreeWidget::itemChanged, this, &FtpListView::rowChanged);

    const QStyle* style = QApplication::style();
    // Maps icon keys to style icons, with several keys sharing one icon; value() gives a null icon
    // for an unknown key.
    m_imgSmallIcon = {
        {QStringLiteral("Cdup"), style->standardIcon(QStyle::SP_FileDialogToParent)},
        {QStringLiteral("FolderClose"), style->standardIcon(QStyle::SP_DirClosedIcon)},
        {QStringLiteral("FolderOpen"), style->standardIcon(QStyle::SP_DirOpenIcon)},
        {QStringLiteral("FolderLink"), style->standardIcon(QStyle::SP_DirLinkIcon)},
        {QStringLiteral("FolderLinkOpen"), style->standardIcon(QStyle::SP_DirLinkOpenIcon)},
        {QStringLiteral("Link"), style->standardIcon(QStyle::SP_FileLinkIcon)},
        {QStringLiteral("FileLink"), style->standardIcon(QStyle::SP_FileLinkIcon)},
        {QStringLiteral("File"), style->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("TextFile"), style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {QStringLiteral("ZipFile"), style->standardIcon(QStyle::SP_DriveFDIcon)},
        {QStringLiteral("ExeFile"), style->standardIcon(QStyle::SP_ComputerIcon)},
        {QStringLiteral("Nope"), style->standardIcon(QStyle::SP_MessageBoxCritical)},
        {QStringLiteral("RemoteHost"), style->standardIcon(QStyle::SP_DriveNetIcon)},
        {QStringLiteral("Drive"), style->standardIcon(QStyle::SP_DriveHDIcon)},
        {QStringLiteral("Localhost"), style->standardIcon(QStyle::SP_ComputerIcon)},
        {QStringLiteral("lt"), style->standardIcon(QStyle::SP_ArrowLeft)},
    };
}

QTreeWidgetItem* FtpListView::makeRow(const QString& text, const QString& icon, const QString& size,
                                      const QString& date) const {
    // Every row is made checkable, the parent-directory row included.
    auto* row = new QTreeWidgetItem({text, size, date});
    row->setIcon(0, m_imgSmallIcon.value(icon));
    row->setData(0, kIconRole, icon);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // The stored tick and the check state start equal, so the first real tick reads as a change.
    // The row is not yet in the list, so neither call emits itemChanged.
    row->setData(0, kCheckRole, int(Qt::Unchecked));
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

QString FtpListView::iconKey(const QTreeWidgetItem* row) {
    return row ? row->data(0, kIconRole).toString() : QString();
}

QString FtpListView::remotePath(const QTreeWidgetItem* row) {
    return row ? row->data(0, kTagRole).toString() : QString();
}

void FtpListView::showListing(const ftp::Listing& listing, const QString& directory) {
    // The widget's own signals, such as itemChanged, are blocked until the function returns.
    QSignalBlocker block(this);
    clear();
    // The rows are made apart from the list and go in with one insertion: a row at a time
    // costs a model signal (and an accessibility event) each, minutes for a long listing.
    QList<QTreeWidgetItem*> rows;
    // The extra slot is for the parent-directory row.
    rows.reserve(listing.entries.size() + 1);
    const auto addRow = [&](const QString& text, const QString& icon, const QString& size,
                            const QString& date) {
        rows.append(makeRow(text, icon, size, date));
        return rows.back();
    };
    // Row 0 is always the nameless parent-directory row: tickedFiles starts past it, and
    // renameSelected refuses it because its text is empty.
    addRow(QString(), QStringLiteral("Cdup"), QString(), QString());
    // Any unparsed line means no entries are shown at all, only the parent row and the warning.
    if (listing.unparsedCount > 0) {
        QString lines = listing.unparsedLines.join(u'\n');
        // unparsedLines may hold only a sample. For example, 3 kept lines out of 40 get "(40 lines
        // in all)" appended.
        if (listing.unparsedCount > listing.unparsedLines.size())
            lines += QStringLiteral("\n(%1 lines in all)").arg(listing.unparsedCount);
        if (!lines.isEmpty())
            showListingWarning(lines);
    } else {
        // One moment is taken and passed to every FormatListDate call, so all rows are dated
        // against the same time.
        const QDateTime now = QDateTime::currentDateTime();
        // The "." and ".." entries are left out; row 0 stands for going up.
        auto shown = [](const ftp::Entry& e) {
            return e.name != QLatin1String(".") && e.name != QLatin1String("..");
        };
        // Directories go first, in listing order, and their size column shows the raw number
        // without FormatFileSize.
        for (const ftp::Entry& e : listing.entries)
            if (e.kind == ftp::Entry::Kind::Directory && shown(e))
                addRow(e.name, QStringLiteral("FolderClose"), QString::number(e.size),
                       FormatListDate(e.date, now));
        // Second pass: links and files, in listing order.
        for (const ftp::Entry& e : listing.entries) {
            if (e.kind == ftp::Entry::Kind::Directory || !shown(e))
                continue;
            if (e.kind == ftp::Entry::Kind::Link) {
                QTreeWidgetItem* row =
                    addRow(e.name, QStringLiteral("Link"), FormatFileSize({}, e.size),
                           FormatListDate(e.date, now));
                // A link stores its target as it came from the listing, not a path joined with the
                // directory.
                row->setData(0, kTagRole, e.linkTarget);
            } else {
                QTreeWidgetItem* row =
                    addRow(e.name, FileIconKey(e.name), FormatFileSize({}, e.size),
                           FormatListDate(e.date, now));
                // A file stores the directory joined with its name as its remote path.
                row->setData(0, kTagRole, JoinRemote(directory, e.name));
            }
        }
    }
    addTopLevelItems(rows);
    // No row starts selected.
    clearSelection();
}

void FtpListView::setLinkIcon(const QString& rowText, const QString& key) {
    // Among rows with exactly this name, only the first that still shows the plain Link icon is
    // changed; later matches keep their icons.
    const auto rows = findItems(rowText, Qt::MatchExactly, 0);
    for (QTreeWidgetItem* row : rows) {
        if (iconKey(row) == QLatin1String("Link")) {
            row->setData(0, kIconRole, key);
            row->setIcon(0, m_imgSmallIcon.value(key));
            return;
        }
    }
}

QTreeWidgetItem* FtpListView::selectedCurrent() const {
    QTreeWidgetItem* row = currentItem();
    // The current item counts only while it is selected; otherwise the result is null.
    return row && row->isSelected() ? row : nullptr;
}

void FtpListView::keyPressEvent(QKeyEvent* event) {
    const auto key = event->key();
    // Enter and Return open the row, as a double click does. Delete is swallowed so the base class
    // never sees it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    if (key == Qt::Key_Delete)
        return;
    QTreeWidget::keyPressEvent(event);
}

// ---- ticks

int FtpListView::tickedFiles(qint64& bytes) const {
    bytes = 0;
    int count = 0;
    // Starts at 1 to skip the parent row. Folders never count, even if ticked.
    for (int i = 1; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = topLevelItem(i);
        if (iconKey(row).toUpper() == QLatin1String("FOLDERCLOSE") ||
            row->checkState(0) != Qt::Checked)
            continue;
        // The byte total comes from parsing the shown size text back with ConvertFileSize.
        bytes += ConvertFileSize(row->text(1));
        ++count;
    }
    return count;
}

int FtpListView::selectedFileCount() const {
    int count = 0;
    // Counts every ticked row from row 0 onward, with no folder test, unlike tickedFiles.
    for (int i = 0; i < topLevelItemCount(); ++i)
        count += topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return count;
}

void FtpListView::untick(QTreeWidgetItem* row) {
    // Unticks without emitting itemChanged, and the stored tick is updated too so a later tick
    // still reads as a change.
    QSignalBlocker block(this);
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, kCheckRole, int(Qt::Unchecked));
}

void FtpListView::rowChanged(QTreeWidgetItem* row, int column) {
    // An edit to the name column of the row being renamed ends the rename: the old text goes back
    // and editing is switched off.
    if (row == m_renaming && column == 0) {
        // The edit is always refused: no name changes, here or on the server.
        QSignalBlocker block(this);
        row->setText(0, m_renamingText);
        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
        m_renaming = nullptr;
        return;
    }
    // Only a check state that differs from the stored one counts as a tick change; text edits pass
    // through.
    if (column == 0 && row->data(0, kCheckRole).toInt() != row->checkState(0))
        itemCheckChanged(row);
}

void FtpListView::itemCheckChanged(QTreeWidgetItem* row) {
    {
        QSignalBlocker block(this);
        // Folders cannot stay ticked, so the tick is undone and the stored tick reset.
        if (iconKey(row).toUpper() == QLatin1String("FOLDERCLOSE")) {
            row->setCheckState(0, Qt::Unchecked);
            row->setData(0, kCheckRole, int(Qt::Unchecked));
        } else {
            row->setData(0, kCheckRole, int(row->checkState(0)));
            // A file tick flips the row's selection, whichever way the tick went.
            row->setSelected(!row->isSelected());
        }
    }
    // The argument is true when the changed row is a folder, whose tick was just undone.
    emit ticksChanged(iconKey(row).toUpper() == QLatin1String("FOLDERCLOSE"));
}

void FtpListView::renameSelected() {
    QTreeWidgetItem* row = selectedCurrent();
    // With no selected current row, or on the nameless parent row, no rename starts.
    if (!row || row->text(0).isEmpty())
        return;
    m_renaming = row;
    m_renamingText = row->text(0);
    {
        QSignalBlocker block(this);
        // The editable flag is set with signals blocked, so the flag change itself does not reach
        // rowChanged.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    // Opens the editor. Committing it reaches rowChanged, which restores the old text.
    editItem(row, 0);
}
