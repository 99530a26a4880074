#include "trees/HelpTree.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <any>
#include <cmath>
#include <optional>

#include "core/ErrorBox.h"
#include "core/FolderListing.h"
#include "core/PageText.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"

namespace {

const QString kPagePatterns = QStringLiteral("*.htm;*.html");

// What a folder of the tree holds: subfolder names and page paths, each in name order.
struct FolderContents {
    QStringList folders;
    QStringList pages;
};

// The folder's contents, or nothing when it cannot be listed (gone, not a folder, unreadable).
std::optional<FolderContents> listFolder(const QString& folder) {
    try {
        const QFileInfo info(fs::hostPath(folder));
        if (!info.isDir() || !info.isReadable()) {
            return std::nullopt;
        }
        FolderContents contents;
        const Collection<QString> subfolders = ListSubfolders(folder);
        for (qsizetype i = 1; i <= subfolders.count(); ++i) {
            contents.folders.append(subfolders.item(i));
        }
        const Collection<QString> pages = FindFiles(folder, kPagePatterns, false);
        for (qsizetype i = 1; i <= pages.count(); ++i) {
            contents.pages.append(pages.item(i));
        }
        return contents;
    } catch (const AppError&) {
        return std::nullopt;
    }
}

QString fileNameOf(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// The page's HTML title as text; the file name when it has none or cannot be read.
QString pageTitle(const QString& path) {
    QFile file;
    try {
        file.setFileName(fs::hostPath(path));
    } catch (const AppError&) {
        return fileNameOf(path);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return fileNameOf(path);
    }
    // The title sits in the head; a page's first 64 KiB hold it, in the page's code page.
    const QString text = PageText(file.read(64 * 1024));
    static const QRegularExpression title(
        QStringLiteral("<title[^>]*>(.*?)</title\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(text);
    const QString shown =
        match.hasMatch()
            ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified()
            : QString();
    return shown.isEmpty() ? fileNameOf(path) : shown;
}

// A folder's children as the tree asks for them: listed with the first request, then handed
// out chunk by chunk, each request going on where the one before stopped.
struct FolderCursor {
    FolderContents contents;
    qsizetype next = 0;
    qsizetype size() const { return contents.folders.size() + contents.pages.size(); }
};

void helpFetch(ui::FetchBuffer& buffer, const QString& rootDir) {
    ui::Hourglass busy;
    ui::TreeNode* parent = buffer.parent();
    const qreal fontSize = shell() ? std::round(shell()->GlobalFont().pointSizeF()) + 2 : qreal(0);
    auto styled = [fontSize](ui::TreeNode& node, bool bold) {
        node.setBold(bold);
        if (fontSize > 0) {
            node.setFontSize(fontSize);
        }
    };
    if (parent == nullptr) {
        if (buffer.startNode()) {
            return;  // the root is the only top-level node
        }
        const QString text =
            rootDir == folders().gHtmlDir
                ? QStringLiteral("Tarvo02 Reference Help")
                : fileNameOf(rootDir.endsWith(QLatin1Char('\\')) ? rootDir.chopped(1) : rootDir);
        styled(buffer.add(text, {}, rootDir, {}, ui::ExpandState::HasChildren), true);
        return;
    }
    const QString folder = parent->dataKey();
    if (!buffer.startNode()) {
        std::optional<FolderContents> contents = listFolder(folder);
        if (!contents) {
            ShowNotice(QStringLiteral("The folder ") + folder +
                       QStringLiteral(" cannot be read; its pages are not shown."));
            parent->setExpandState(ui::ExpandState::Leaf);
            return;
        }
        FolderCursor cursor{std::move(*contents)};
        cursor.next = buffer.backwards() ? cursor.size() - 1 : 0;
        buffer.state() = std::move(cursor);
    }
    auto* cursor = std::any_cast<FolderCursor>(&buffer.state());
    if (cursor == nullptr) {
        return;
    }
    const qsizetype folderCount = cursor->contents.folders.size();
    const int step = buffer.backwards() ? -1 : 1;
    for (int n = 0; n < buffer.count() && cursor->next >= 0 && cursor->next < cursor->size();
         ++n, cursor->next += step) {
        const qsizetype i = cursor->next;
        if (i < folderCount) {
            const QString& name = cursor->contents.folders[i];
            const QString path = HelpFolderPath(folder, name);
            const std::optional<FolderContents> inner = listFolder(path);
            // An unreadable folder stays openable, so opening it says why it shows nothing.
            const bool empty = inner && inner->folders.isEmpty() && inner->pages.isEmpty();
            styled(buffer.add(name, {}, path, {},
                              empty ? ui::ExpandState::Leaf : ui::ExpandState::HasChildren),
                   true);
        } else {
            // Keyed by the full path, so pages of the same name in other folders all show.
            const QString& page = cursor->contents.pages[i - folderCount];
            styled(buffer.add(pageTitle(page), page, folder, {}, ui::ExpandState::Leaf), false);
        }
    }
}

}  // namespace

QString HelpFolderPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))
               ? folder + name
               : folder + QLatin1Char('\\') + name;
}

ui::TreeLoader HelpTreeLoader(const QString& rootDir) {
    return {nullptr, [rootDir](ui::FetchBuffer& buffer) { helpFetch(buffer, rootDir); }};
}
