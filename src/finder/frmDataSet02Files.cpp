// The finder's file list: its availability tabs and count, the description of the chosen
// file and the command buttons under them.
#include "finder/frmDataSet02.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>

#include "core/DDConnections.h"
#include "core/DocPath.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "pageview/PageView.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/SearchTree.h"

namespace {

// A folder and short name from the catalogue that keep the file inside the Data folder.
bool staysInDataFolder(const QString& folder, const QString& name) {
    // The name may hold no separator and no colon, and may not be exactly "..". The folder may
    // hold no colon, and none of its parts, after '/' is turned into '\' and blanks are trimmed,
    // may be "..". Example: "Sales/../X" splits into Sales, .., X and is refused.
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

AvailTab frmDataSet02::activeTab() const {
    // The tab index is cast straight to AvailTab, so the tabs' order has to match that enum's.
    return static_cast<AvailTab>(m_sstabAvail->currentIndex());
}

void frmDataSet02::DoNodeClick() {
    ui::TreeNode* node = m_ssSearchTree->selectedNode();
    if (!node) {
        return;
    }
    ui::Hourglass busy;
    if (node->dataKey() == kNoMatchKey) {
        // Nothing matches: the list says so and no criterion changes.
        m_lblDataSetCnt->setText(ShowNoMatch(*m_ssFileNames, activeTab()));
    } else if (node->level() == 1 || node->level() == 2) {
        try {
            m_lblDataSetCnt->setText(LoadFileNames(*m_ssFileNames, node->text(), node->dataKey(),
                                                   node->level(), activeTab(), finderCriteria()));
        } catch (const AppError& e) {
            // The count is that of the list shown, however far the build came.
            m_lblDataSetCnt->setText(FileCountCaption(FilesListed(*m_ssFileNames), activeTab()));
            // InvalidArgument gets a fixed message that points at the DD_PUBSER series table;
            // every other error goes to ShowError.
            if (e.number() == err::InvalidArgument) {
                ui::msgBox(QStringLiteral("bad function call in LoadFileNames.  Check Series DB\n"
                                          "DD_PUBSER"),
                           ui::MsgStyle::OKOnly, kAppTitle);
            } else {
                ShowError(e);
            }
        }
    }
    // The description follows the node in every case, including no match and a failed list.
    ShowFileDescription(node->dataKey());
}

void frmDataSet02::sstabAvail_Click(int previousTab) {
    guarded([this] { DoNodeClick(); });
    // The list is refreshed first, then the angle brackets move. The previous tab loses its outer
    // characters ("<Available>" becomes "Available"), and the active tab is wrapped in '<' and
    // '>'.
    const QString before = m_sstabAvail->tabText(previousTab);
    if (before.startsWith(QLatin1Char('<'))) {
        m_sstabAvail->setTabText(previousTab, before.mid(1, before.size() - 2));
    }
    const int active = m_sstabAvail->currentIndex();
    m_sstabAvail->setTabText(active,
                             QLatin1Char('<') + m_sstabAvail->tabText(active) + QLatin1Char('>'));
}

void frmDataSet02::ShowFileDescription(const QString& id) {
    // A help database that failed to open was reported then.
    if (id.isEmpty() || !ddConnections().gConnHelpFile) {
        return;
    }
    guarded([this, id] {
        // Only the part after the first backslash is the description key: "VL\F01" gives "F01",
        // and an id with no backslash is used whole.
        const qsizetype slash = id.indexOf(QLatin1Char('\\'));
        const QString key = slash < 0 ? id : id.mid(slash + 1);
        const QString message = QStringLiteral("Can't find file description for: ") + key;
        m_wbFileDesc->navigate(GetDocPath(HtmlFileQuery(key), ddConnections().gConnHelpFile,
                                          folders().gHtmlDir, message));
    });
}

QString frmDataSet02::descriptionPage() const {
    return m_wbFileDesc->page();
}

void frmDataSet02::tbFileDesc_ButtonClick(const QString& key) {
    const QString command = key.toUpper();
    // The command is upper-cased, and only these four are passed on to the viewer; anything else
    // shows a message box.
    if (command == QLatin1String("SAVE") || command == QLatin1String("PRINT") ||
        command == QLatin1String("PRINTPREVIEW") || command == QLatin1String("PREVIEW")) {
        m_wbFileDesc->command(command);
    } else {
        ui::msgBox(QStringLiteral("nothing"), ui::MsgStyle::OKOnly, kAppTitle);
    }
}

void frmDataSet02::ssFileNames_NodeClick(ui::TreeNode* node) {
    // Both buttons are turned off first, so a null node, or an image other than the three handled,
    // leaves them off. Face and InProgress enable everything; RedX enables all but View Data.
    setFileButtons(false, false);
    if (!node) {
        return;
    }
    ShowFileDescription(node->key());
    switch (static_cast<FinderImage>(node->image())) {
        case FinderImage::Face:
        case FinderImage::InProgress:
            setFileButtons(true, true);
            break;
        case FinderImage::RedX:
            setFileButtons(false, true);
            break;
        default:
            break;
    }
}

void frmDataSet02::ssFileNames_DblClick() {
    // A double-click acts only when View Data is enabled, just as a click on that button would.
    if (cmdDataSet(0)->isEnabled()) {
        guarded([this] { cmdDataSet_Click(0); });
    }
}

void frmDataSet02::ssFileNames_KeyPress(int key) {
    // Return from the main keyboard, Enter from the keypad.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdDataSet(0)->isEnabled()) {
        guarded([this] { cmdDataSet_Click(0); });
    }
}

void frmDataSet02::cmdDataSet_Click(int index) {
    switch (index) {
        case 0: {
            const ui::TreeNode* node = m_ssFileNames->selectedNode();
            if (!node) {
                return;
            }
            // The node's code holds the file's folder and its key holds the short name.
            const QString folder = node->code();
            const QString name = node->key();
            // A row of the catalogue without its folder or name, or one that leads out of the
            // Data folder, names no file to open: the user is told why nothing opens.
            if (name.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("The catalogue gives no file name for \"") +
                               node->text() + QStringLiteral("\", so it cannot be opened."),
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
                ui::msgBox(QStringLiteral("The catalogue names no valid place for the file \"") +
                               name + QStringLiteral("\"."),
                           ui::MsgStyle::OKOnly, kAppTitle);
                return;
            }
            // The path is the data folder, the folder with a backslash, the name and ".mdb".
            // Doubled backslashes then collapse. Example: folder "Sales\" gives "Sales\\", which
            // becomes "Sales\".
            QString path = folders().gDataDir + (folder + QLatin1Char('\\')).trimmed() +
                           name.trimmed() + QStringLiteral(".mdb");
            path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            finderCriteria().GridTitle = node->text();
            const QString caption = node->text();
            // View Data is disabled before the grid opens, so a second click or Enter cannot open
            // the same file again until a node click enables it.
            cmdDataSet(0)->setEnabled(false);
            m_gridOpener(path, caption);
            break;
        }
        case 3:
            // Without a report callback, Print File List does nothing.
            if (m_fileListReport) {
                m_fileListReport();
            }
            break;
        case 4:
            SetStatus(QStringLiteral("Help"));
            break;
        default:
            break;
    }
}
