/*
 * Shows a file's HTML description in a page view, beside a vertical toolbar with save, print and
 * preview buttons. ShowFileDescription derives the lookup key from the id and points the page view
 * at what GetDocPath returns for it. The toolbar's actions pass their keys to
 * tbFileDesc_ButtonClick, which forwards the known ones to the page view as commands.
 */
#include "finder/DescriptionPane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolBar>
#include <tuple>

#include "core/DDConnections.h"
#include "core/DocPath.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "finder/ChooserEvents.h"
#include "finder/FileList.h"
#include "finder/FinderLook.h"
#include "pageview/PageView.h"
#include "platform/ui/MsgBox.h"

DescriptionPane::DescriptionPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sssFileDesc"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tbFileDesc = new QToolBar;
    m_tbFileDesc->setObjectName(QStringLiteral("tbFileDesc"));
    m_tbFileDesc->setOrientation(Qt::Vertical);
    m_tbFileDesc->setIconSize(QSize(16, 16));
    const QList<QIcon> images = FinderImages(*style());
    // The buttons are Tab stops, and save and print take the keys they have in the grid's
    // File menu while the keys are in the description.
    const std::tuple<const char*, const char*, FinderImage, QKeySequence> buttons[] = {
        {"save", "Save current file description", FinderImage::Save,
         QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"print", "print current file description", FinderImage::Print,
         QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"preview", "Print preview of current file description", FinderImage::Preview, {}},
    };
    for (const auto& [key, tip, image, shortcut] : buttons) {
        // FinderImage values are positions counted from 1, hence the -1.
        QAction* action =
            m_tbFileDesc->addAction(images.at(static_cast<int>(image) - 1), QLatin1String(tip));
        action->setObjectName(QLatin1String(key));
        action->setToolTip(QLatin1String(tip));
        action->setShortcut(shortcut);
        // The actions are added to the pane too, so with this context their keys work while focus
        // is anywhere inside it. Preview has no key.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        m_tbFileDesc->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
        connect(action, &QAction::triggered, this,
                [this, k = QString::fromLatin1(key)] { tbFileDesc_ButtonClick(k); });
    }
    m_wbFileDesc = new PageView;
    m_wbFileDesc->setObjectName(QStringLiteral("wbFileDesc"));
    m_wbFileDesc->setAccessibleName(QStringLiteral("File description"));
    layout->addWidget(m_tbFileDesc);
    layout->addWidget(m_wbFileDesc, 1);
    // The pane is never shorter than the toolbar.
    setMinimumHeight(m_tbFileDesc->sizeHint().height());
}

void DescriptionPane::ShowFileDescription(const QString& id) {
    // A help database that failed to open was reported then.
    if (id.isEmpty() || !ddConnections().gConnHelpFile) {
        return;
    }
    FinderEvent([this, id] {
        const qsizetype slash = id.indexOf(QLatin1Char('\\'));
        // Only the part after the first backslash is the key, so "A\B" gives "B". An id with no
        // backslash is used whole.
        const QString key = slash < 0 ? id : id.mid(slash + 1);
        const QString message = QStringLiteral("Can't find file description for: ") + key;
        m_wbFileDesc->navigate(GetDocPath(HtmlFileQuery(key), ddConnections().gConnHelpFile,
                                          folders().gHtmlDir, message));
    });
}

QString DescriptionPane::page() const {
    return m_wbFileDesc->page();
}

void DescriptionPane::tbFileDesc_ButtonClick(const QString& key) {
    const QString command = key.toUpper();
    // The keys arrive as "SAVE", "PRINT" and "PREVIEW". "PRINTPREVIEW" is accepted too, and any
    // other key shows "nothing".
    if (command == QLatin1String("SAVE") || command == QLatin1String("PRINT") ||
        command == QLatin1String("PRINTPREVIEW") || command == QLatin1String("PREVIEW")) {
        m_wbFileDesc->command(command);
    } else {
        ui::msgBox(QStringLiteral("nothing"), ui::MsgStyle::OKOnly, kAppTitle);
    }
}
