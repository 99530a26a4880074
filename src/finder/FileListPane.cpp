/*
 * A widget of three parts: the availability tab bar, the count label and the file tree, wired to
 * signals its owner handles. A tab change only emits tabChosen and re-marks the tab captions; the
 * owner is expected to call showFilesOf again. A click on a file emits fileChosen and, from the
 * file's picture, commandsChanged; a double click or Enter runs viewData, which turns the chosen
 * node's folder and key into a path and emits openRequested. m_viewData and m_aboutFile always
 * mirror the last commandsChanged.
 */
#include "finder/FileListPane.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "finder/ChooserEvents.h"
#include "finder/FileList.h"
#include "finder/FinderLook.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/SearchTree.h"

namespace {

const QColor kCountBack(0x80, 0x80, 0xFF);  // &H00FF8080& is blue-green-red

// The order must match AvailTab's values 0, 1, 2, because activeTab casts the tab index straight
// to AvailTab.
const char* const kTabCaptions[] = {"All Files", "Available Files", "Planned Files"};

// A folder and short name from the catalogue that keep the file inside the Data folder.
bool staysInDataFolder(const QString& folder, const QString& name) {
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char(':')) || name == QLatin1String("..")) {
        return false;
    }
    if (folder.contains(QLatin1Char(':'))) {
        return false;
    }
    const QStringList parts =
        QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p.trimmed() == QLatin1String(".."); });
}

}  // namespace

FileListPane::FileListPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sssFileNames"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_sstabAvail = new QTabBar;
    m_sstabAvail->setObjectName(QStringLiteral("sstabAvail"));
    for (const char* caption : kTabCaptions) {
        m_sstabAvail->addTab(QLatin1String(caption));
    }
    // currentChanged gives only the new index, so m_previousTab keeps the old one for
    // sstabAvail_Click; its start value 0 matches the first tab, and the connection is made after
    // the tabs are added.
    connect(m_sstabAvail, &QTabBar::currentChanged, this, [this](int active) {
        const int previous = m_previousTab;
        m_previousTab = active;
        sstabAvail_Click(previous);
    });
    m_lblDataSetCnt = new QLabel;
    m_lblDataSetCnt->setObjectName(QStringLiteral("lblDataSetCnt"));
    m_lblDataSetCnt->setFont(FinderFont(12, true));
    m_lblDataSetCnt->setAutoFillBackground(true);
    QPalette palette = m_lblDataSetCnt->palette();
    palette.setColor(QPalette::Window, kCountBack);
    m_lblDataSetCnt->setPalette(palette);
    m_ssFileNames = new ui::OnDemandTree;
    m_ssFileNames->setObjectName(QStringLiteral("ssFileNames"));
    m_ssFileNames->setAccessibleName(QStringLiteral("Files"));
    m_ssFileNames->setLoadOnDemand(false);
    // Node pictures index this list in FinderImage order.
    m_ssFileNames->setImages(FinderImages(*style()));
    connect(m_ssFileNames, &ui::OnDemandTree::nodePicked, this,
            [this](ui::TreeNode* node) { ssFileNames_NodeClick(node); });
    connect(m_ssFileNames, &ui::OnDemandTree::nodeDoubleClicked, this,
            [this](ui::TreeNode*) { ssFileNames_DblClick(); });
    connect(m_ssFileNames, &ui::OnDemandTree::keyPressed, this,
            [this](int key) { ssFileNames_KeyPress(key); });
    layout->addWidget(m_sstabAvail);
    layout->addWidget(m_lblDataSetCnt);
    layout->addWidget(m_ssFileNames, 1);
}

AvailTab FileListPane::activeTab() const {
    return static_cast<AvailTab>(m_sstabAvail->currentIndex());
}

void FileListPane::setCommands(bool viewData, bool aboutFile) {
    m_viewData = viewData;
    m_aboutFile = aboutFile;
    // Emits on every call, changed or not.
    emit commandsChanged(viewData, aboutFile);
}

void FileListPane::reset() {
    // If another tab was active this fires currentChanged, so reset also emits tabChosen and
    // re-marks the captions.
    m_sstabAvail->setCurrentIndex(0);
    setCommands(false, false);
}

void FileListPane::showFilesOf(const ui::TreeNode& searchNode) {
    // Checked before the level, so the no-match node is handled whatever its level.
    if (searchNode.dataKey() == kNoMatchKey) {
        // Nothing matches: the list says so and no criterion changes.
        m_lblDataSetCnt->setText(ShowNoMatch(*m_ssFileNames, activeTab()));
        return;
    }
    // Nodes of other levels leave the list and the count as they were.
    if (searchNode.level() != 1 && searchNode.level() != 2) {
        return;
    }
    try {
        m_lblDataSetCnt->setText(LoadFileNames(*m_ssFileNames, searchNode.text(),
                                               searchNode.dataKey(), searchNode.level(),
                                               activeTab(), finderCriteria()));
    } catch (const AppError& e) {
        // The count is that of the list shown, however far the build came.
        m_lblDataSetCnt->setText(FileCountCaption(FilesListed(*m_ssFileNames), activeTab()));
        if (e.number() == err::InvalidArgument) {
            ui::msgBox(QStringLiteral("bad function call in LoadFileNames.  Check Series DB\n"
                                      "DD_PUBSER"),
                       ui::MsgStyle::OKOnly, kAppTitle);
        } else {
            ShowError(e);
        }
    }
}

void FileListPane::sstabAvail_Click(int previousTab) {
    emit tabChosen();
    // The active tab's caption is wrapped in angle brackets; the old one is unwrapped, e.g. "<All
    // Files>" back to "All Files". tabChosen goes out before the captions change.
    const QString before = m_sstabAvail->tabText(previousTab);
    if (before.startsWith(QLatin1Char('<'))) {
        m_sstabAvail->setTabText(previousTab, before.mid(1, before.size() - 2));
    }
    const int active = m_sstabAvail->currentIndex();
    m_sstabAvail->setTabText(active,
                             QLatin1Char('<') + m_sstabAvail->tabText(active) + QLatin1Char('>'));
}

void FileListPane::ssFileNames_NodeClick(ui::TreeNode* node) {
    // Both commands go off first, so a null node, or a picture that no case below covers, leaves
    // them off.
    setCommands(false, false);
    if (!node) {
        return;
    }
    emit fileChosen(node->key());
    // A file with data (Face or InProgress) allows View Data and the file commands; a RedX file
    // allows only the file commands.
    switch (static_cast<FinderImage>(node->image())) {
        case FinderImage::Face:
        case FinderImage::InProgress:
            setCommands(true, true);
            break;
        case FinderImage::RedX:
            setCommands(false, true);
            break;
        default:
            break;
    }
}

void FileListPane::ssFileNames_DblClick() {
    if (m_viewData) {
        // Runs only when the last click found a file with data; the call goes through FinderEvent.
        FinderEvent([this] { viewData(); });
    }
}

void FileListPane::ssFileNames_KeyPress(int key) {
    // Return from the main keyboard, Enter from the keypad.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_viewData) {
        FinderEvent([this] { viewData(); });
    }
}

void FileListPane::viewData() {
    const ui::TreeNode* node = m_ssFileNames->selectedNode();
    if (!node) {
        return;
    }
    const QString folder = node->code();
    const QString name = node->key();
    // A row of the catalogue without its folder or name, or one that leads out of the Data
    // folder, names no file to open: the user is told why nothing opens.
    if (name.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The catalogue gives no file name for \"") + node->text() +
                       QStringLiteral("\", so it cannot be opened."),
                   ui::MsgStyle::OKOnly, kAppTitle);
        return;
    }
    if (folder.trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("The catalogue names no folder for the file \"") + name +
                       QStringLiteral("\", so it cannot be opened."),
                   ui::MsgStyle::OKOnly, kAppTitle);
        return;
    }
    if (!staysInDataFolder(folder, name)) {
        ui::msgBox(QStringLiteral("The catalogue names no valid place for the file \"") + name +
                       QStringLiteral("\"."),
                   ui::MsgStyle::OKOnly, kAppTitle);
        return;
    }
    // Example: folder "VL\" gives "VL\\" here, and the replace below collapses such doubled
    // backslashes back to one before ".mdb" is appended after the trimmed name.
    QString path = folders().gDataDir + (folder + QLatin1Char('\\')).trimmed() + name.trimmed() +
                   QStringLiteral(".mdb");
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // GridTitle is set before openRequested, so its handlers can read it.
    finderCriteria().GridTitle = node->text();
    const QString caption = node->text();
    // Opening clears View Data but keeps the file commands as they were.
    setCommands(false, m_aboutFile);
    emit openRequested(path, caption);
}
