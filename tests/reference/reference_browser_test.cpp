/*
 * Tests frmHelp, the reference help window: a tree of folders and HTML pages under a root folder,
 * filled on demand, beside a PageView showing the chosen page. The ReferenceTree fixture maps
 * drive H: to a temporary folder and points gHtmlDir, gAuxilDir and gTempDir into it, so
 * expectations use drive-letter paths while files are written to host paths. frmHelp::setRootDir
 * creates or reuses the window and rebuilds its tree. Pages are chosen with ssHelp_NodeClick, the
 * mouse or the keyboard, and ScriptedDialogs answers and records message and file boxes. TearDown
 * deletes any window left, so each test starts without one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include "core/NotFoundPage.h"
#include "core/Tarvo2002.h"
#include "pageview/PageView.h"
#include "platform/fs/Drives.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reference/frmHelp.h"
#include "support/Keyboard.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // Creates the parent folders first, since fixture paths nest several levels deep.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Minimal page whose title is what the tree is expected to show; the body text x lets tests check
// that a page's content loaded.
QByteArray titled(const char* title) {
    return QByteArray("<html><head><title>") + title + "</title></head><body>x</body></html>";
}

// Drive H: holds a small tree of reference pages and the page parts.
struct ReferenceTree : ::testing::Test {
    QTemporaryDir dir;
    QString host;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host = dir.path();
        // C: maps to the filesystem root and H: to the temporary folder, so backslash paths under
        // H: resolve there.
        fs::setDrives({{u'C', QStringLiteral("/")}, {u'H', host}});
        folders().gHtmlDir = QStringLiteral("H:\\Ref\\");
        folders().gAuxilDir = QStringLiteral("H:\\Auxil\\");
        folders().gTempDir = QStringLiteral("H:\\Temp\\");
        QDir().mkpath(host + QStringLiteral("/Temp"));
        writeFile(host + QStringLiteral("/Auxil/Blank.htm"), "<html></html>");
        // The &amp; entity is expected decoded in the tree as "Alpha & more".
        writeFile(host + QStringLiteral("/Ref/a.htm"), titled("Alpha &amp; more"));
        // Upper-case extension and tags still count as a page titled Bravo.
        writeFile(host + QStringLiteral("/Ref/b.HTML"),
                  "<HTML><HEAD><TITLE>Bravo</TITLE></HEAD></HTML>");
        // A page with no title is expected under its file name; readme.txt is expected nowhere in
        // the tree.
        writeFile(host + QStringLiteral("/Ref/notitle.htm"), "<html><body>none</body></html>");
        writeFile(host + QStringLiteral("/Ref/readme.txt"), "not a page");
        QDir().mkpath(host + QStringLiteral("/Ref/Empty"));
        // Gone is later replaced by a plain file, so that listing it fails.
        writeFile(host + QStringLiteral("/Ref/Gone/x.htm"), titled("X"));
        // The same file name in two folders, so both must appear.
        writeFile(host + QStringLiteral("/Ref/One/same.htm"), titled("Same one"));
        writeFile(host + QStringLiteral("/Ref/Two/same.htm"), titled("Same two"));
        writeFile(host + QStringLiteral("/Ref/Two/Deeper/d.htm"), titled("Deep"));
        // Start page opened when the root is a program help folder.
        writeFile(host + QStringLiteral("/Help/Program/tarvo02.htm"), titled("Start"));
    }
    void TearDown() override {
        if (frmHelp::instance()) {
            delete frmHelp::instance();
        }
    }
};

QStringList childTexts(const ui::TreeNode& node) {
    QStringList texts;
    for (int i = 0; i < node.childCount(); ++i) {
        texts << node.child(i)->text();
    }
    return texts;
}

// Returns null when no child has that text; callers that dereference the result rely on the name
// being there.
ui::TreeNode* childNamed(const ui::TreeNode& node, const QString& text) {
    for (int i = 0; i < node.childCount(); ++i) {
        if (node.child(i)->text() == text) {
            return node.child(i);
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(ReferenceTree, FoldersThenPagesTitledFromTheirPages) {
    frmHelp::setRootDir(folders().gHtmlDir);
    frmHelp* window = frmHelp::instance();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Cancelled());
    ui::TreeNode* root = window->tree()->firstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(), QStringLiteral("Tarvo02 Reference Help"));
    EXPECT_TRUE(root->bold());
    // Folders come first, then pages, each group in the order listed; pages are named by title, or
    // by file name when they have none.
    EXPECT_EQ(childTexts(*root),
              (QStringList{"Empty", "Gone", "One", "Two", "Alpha & more", "Bravo", "notitle.htm"}));
    // An empty folder is a leaf, while a folder with content shows that it has children before it
    // is opened.
    EXPECT_EQ(childNamed(*root, "Empty")->expandState(), ui::ExpandState::Leaf);
    EXPECT_EQ(childNamed(*root, "One")->expandState(), ui::ExpandState::HasChildren);
    // With nothing chosen yet, the pane shows the blank page from gAuxilDir.
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Auxil\\Blank.htm"));

    // Pages of the same name in two folders both show.
    ui::TreeNode* one = childNamed(*root, "One");
    ui::TreeNode* two = childNamed(*root, "Two");
    one->setExpanded(true);
    two->setExpanded(true);
    EXPECT_EQ(childTexts(*one), QStringList{"Same one"});
    EXPECT_EQ(childTexts(*two), (QStringList{"Deeper", "Same two"}));

    // A page shows itself; a folder or the root the blank page.
    window->ssHelp_NodeClick(two->child(1));
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Ref\\Two\\same.htm"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QLatin1Char('x')));
    window->ssHelp_NodeClick(two);
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Auxil\\Blank.htm"));

    // A folder that can no longer be listed is reported; the rest of the tree stays.
    ASSERT_TRUE(QDir(host + QStringLiteral("/Ref/Gone")).removeRecursively());
    writeFile(host + QStringLiteral("/Ref/Gone"), "now a file");
    {
        // Scoped, so the message-box expectation ends before the checks that follow.
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        childNamed(*root, "Gone")->setExpanded(true);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("H:\\Ref\\Gone")));
    }
    // The failed folder stays without children, and Two's opened contents are untouched.
    EXPECT_EQ(childNamed(*root, "Gone")->childCount(), 0);
    EXPECT_EQ(childTexts(*two), (QStringList{"Deeper", "Same two"}));

    // The same menu item again rebuilds from the root.
    frmHelp::setRootDir(folders().gHtmlDir);
    EXPECT_EQ(frmHelp::instance(), window);
    EXPECT_EQ(childTexts(*window->tree()->firstNode()),
              (QStringList{"Empty", "One", "Two", "Alpha & more", "Bravo", "notitle.htm"}));
    EXPECT_EQ(childNamed(*window->tree()->firstNode(), "Two")->childCount(), 0);
}

TEST_F(ReferenceTree, RootsNamedByFolderProgramHelpAndAMissingFolder) {
    frmHelp::setRootDir(QStringLiteral("H:\\Ref\\Two"));
    frmHelp* window = frmHelp::instance();
    EXPECT_EQ(window->tree()->firstNode()->text(), QStringLiteral("Two"));
    EXPECT_FALSE(window->tree()->isHidden());

    // Program help: no tree, the folder's start page, in any letter case of "program".
    frmHelp::setRootDir(QStringLiteral("H:\\Help\\proGRAM"));
    EXPECT_TRUE(window->tree()->isHidden());
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Help\\proGRAM\\tarvo02.htm"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QLatin1Char('x')));
    // The window is deleted directly, so the next setRootDir has to make a new one.
    delete window;

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    // A missing root gives an OK box naming it; a window still exists, but it is marked Cancelled.
    frmHelp::setRootDir(QStringLiteral("H:\\Nowhere"));
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("Directory: H:\\Nowhere is not found.\nNo help available"));
    ASSERT_NE(frmHelp::instance(), nullptr);
    EXPECT_TRUE(frmHelp::instance()->Cancelled());
    // The cancelled window is deleted later; posted deferred deletes are flushed up to five times
    // until instance() clears.
    for (int i = 0; i < 5 && frmHelp::instance(); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(frmHelp::instance(), nullptr);
}

TEST_F(ReferenceTree, SaveCopiesThePageShown) {
    frmHelp::setRootDir(folders().gHtmlDir);
    frmHelp* window = frmHelp::instance();
    // child(4) is a.htm, because the four folders come first.
    window->ssHelp_NodeClick(window->tree()->firstNode()->child(4));
    const QString target = host + QStringLiteral("/saved.htm");
    ScriptedDialogs dialogs;
    // The save dialog will be answered with this target path.
    dialogs.expectFileSave(target);
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbHelp"));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Save"))),
                      Qt::LeftButton);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal the source file's bytes, entity included, so the page file is copied
    // rather than rebuilt from the view.
    EXPECT_EQ(saved.readAll(), titled("Alpha &amp; more"));
}

// Tiled into a narrow window, the tree keeps its share of the width instead of its pixels, so
// the page beside it stays readable.
TEST_F(ReferenceTree, ANarrowWindowKeepsThePageWide) {
    frmHelp::setRootDir(folders().gHtmlDir);
    frmHelp* window = frmHelp::instance();
    ASSERT_NE(window, nullptr);
    window->resize(1200, 600);
    window->show();
    frmHelp::setRootDir(folders().gHtmlDir);  // panes laid out at this width
    QCoreApplication::processEvents();
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("sssHelp"));
    ASSERT_NE(splitter, nullptr);
    // The tree pane's share of the width: the first splitter size over the sum of both.
    const auto share = [&] {
        const QList<int> sizes = splitter->sizes();
        return double(sizes[0]) / (sizes[0] + sizes[1]);
    };
    // The share stays near 35% at 1200, 400 and again at 1000 pixels wide.
    EXPECT_NEAR(share(), 0.35, 0.02);
    window->resize(400, 600);
    QCoreApplication::processEvents();
    EXPECT_NEAR(share(), 0.35, 0.02);
    window->resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_NEAR(share(), 0.35, 0.02);
}

namespace {

// Clicks the link whose text is `text` in the page shown, as the user does.
void clickLink(PageView& view, const QString& text) {
    const QTextCursor found = view.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(view.document());
    // Placing the cursor one character into the found text makes the click land inside the link
    // rather than on its edge.
    inside.setPosition(found.selectionStart() + 1);
    // cursorRect is in viewport coordinates, which is where the click is sent.
    const QRect place = view.cursorRect(inside);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place.center());
}

}  // namespace

// A link to a page that is not there shows the not-found page naming it, where the pane was
// left blank; links that lead somewhere still do.
TEST_F(ReferenceTree, ALinkToAMissingPageShowsTheNotFoundPage) {
    // One relative link to a file that does not exist, and one to an existing page with a
    // fragment.
    writeFile(host + QStringLiteral("/Links/links.htm"),
              "<html><head><title>Links</title></head><body>"
              "<p><a href=\"gone/nowhere.htm\">Missing page</a></p>"
              "<p><a href=\"there.htm#end\">Present page</a></p></body></html>");
    writeFile(host + QStringLiteral("/Links/there.htm"), titled("There"));
    frmHelp::setRootDir(QStringLiteral("H:\\Links"));
    frmHelp* window = frmHelp::instance();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    PageView& view = *window->browser();
    // Reopens links.htm, the root's only child, because each click leaves it.
    const auto openPage = [&] {
        window->ssHelp_NodeClick(window->tree()->firstNode()->child(0));
        ASSERT_TRUE(view.toPlainText().contains(QStringLiteral("Missing page")));
    };
    openPage();
    clickLink(view, QStringLiteral("Missing page"));
    EXPECT_TRUE(
        view.toPlainText().contains(QStringLiteral("Can't find the page: gone/nowhere.htm")))
        << view.toPlainText().toStdString();
    // The view shows the shared not-found page file, written with the missing link's target.
    EXPECT_EQ(view.page(), NotFoundPagePath());

    openPage();
    clickLink(view, QStringLiteral("Present page"));
    // The fragment is gone from the page path, and the path is the host path rather than the
    // drive-letter path.
    EXPECT_EQ(view.page(), host + QStringLiteral("/Links/there.htm"));
    EXPECT_TRUE(view.toPlainText().contains(QLatin1Char('x')));
}

// A link to a web site with no web browser on the machine (the headless platform has none):
// the user is told, with the address, and the page stays.
TEST_F(ReferenceTree, AWebLinkWithoutABrowserSaysSo) {
    writeFile(host + QStringLiteral("/Links/links.htm"),
              "<html><head><title>Links</title></head><body>"
              "<p><a href=\"https://www.example.org/data/\">Agency site</a></p></body></html>");
    frmHelp::setRootDir(QStringLiteral("H:\\Links"));
    frmHelp* window = frmHelp::instance();
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    PageView& view = *window->browser();
    window->ssHelp_NodeClick(window->tree()->firstNode()->child(0));
    const QString page = view.page();

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    clickLink(view, QStringLiteral("Agency site"));
    // Exactly one box, an exclamation naming the address, and the page shown before the click is
    // kept.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("No web browser could be started to show the page. Its address "
                             "is:\n\nhttps://www.example.org/data/"));
    EXPECT_EQ(dialogs.last().style, ui::MsgStyle::Exclamation);
    EXPECT_EQ(view.page(), page);
}

// Page titles in the tree, and the pages, read in the page's code page: declared by a meta tag
// or a byte-order mark, else UTF-8 when the bytes are UTF-8, else Windows-1252.
TEST_F(ReferenceTree, PagesReadInTheirCodePage) {
    struct Case {
        const char* file;
        QByteArray bytes;
    };
    // a declares nothing and is not valid UTF-8, b declares windows-1252 in a meta http-equiv tag,
    // c declares iso-8859-1 in a meta charset tag, d is undeclared UTF-8, and e is UTF-8 behind a
    // byte-order mark. The same title is expected from c as from a and b, so that label is read as
    // Windows-1252.
    const Case cases[] = {
        {"a.htm",
         "<html><head><title>Caf\xe9 \x80 1</title></head><body>Caf\xe9 body</body></html>"},
        {"b.htm",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
         "charset=windows-1252\"><title>Caf\xe9 \x80 2</title></head><body>Caf\xe9 "
         "body</body></html>"},
        {"c.htm",
         "<html><head><meta charset=\"iso-8859-1\"><title>Caf\xe9 \x80 3</title>"
         "</head><body>Caf\xe9 body</body></html>"},
        {"d.htm",
         "<html><head><title>Caf\xc3\xa9 \xe2\x82\xac 4</title></head><body>"
         "Caf\xc3\xa9 body</body></html>"},
        {"e.htm",
         "\xef\xbb\xbf<html><head><title>Caf\xc3\xa9 \xe2\x82\xac 5</title></head>"
         "<body>Caf\xc3\xa9 body</body></html>"},
    };
    for (const Case& c : cases) {
        writeFile(host + QStringLiteral("/Coded/") + QLatin1String(c.file), c.bytes);
    }
    frmHelp::setRootDir(QStringLiteral("H:\\Coded"));
    frmHelp* window = frmHelp::instance();
    const ui::TreeNode* root = window->tree()->firstNode();
    // Five pages and no folders, so child i is cases[i].
    ASSERT_EQ(root->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].file);
        EXPECT_EQ(root->child(i)->text(), QStringLiteral("Caf\u00e9 \u20ac %1").arg(i + 1));
        window->ssHelp_NodeClick(root->child(i));
        EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Caf\u00e9 body")))
            << window->browser()->toPlainText().toStdString();
    }
}

// A folder of more pages than one chunk of the tree opens whole: each chunk adds its own
// pages, never the folder again, and a page clicked afterwards shows.
TEST_F(ReferenceTree, AFolderOfManyPagesOpensChunkByChunk) {
    constexpr int kPages = 130;
    // Sub and Geo make two folders under the root; Geo comes first by name.
    writeFile(host + QStringLiteral("/Many/Sub/inner.htm"), titled("Inner"));
    for (int i = 0; i < kPages; ++i) {
        const QByteArray title = "Page " + QByteArray::number(1000 + i);
        writeFile(host + QStringLiteral("/Many/Geo/p%1.htm").arg(1000 + i), titled(title.data()));
    }
    frmHelp::setRootDir(QStringLiteral("H:\\Many"));
    frmHelp* window = frmHelp::instance();
    window->resize(900, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ui::OnDemandTree& tree = *window->tree();
    ui::TreeNode* geo = childNamed(*tree.firstNode(), QStringLiteral("Geo"));
    ASSERT_NE(geo, nullptr);

    ScriptedDialogs dialogs;  // any error box fails the test
    const QModelIndex geoIndex = tree.nodes().indexOf(*geo);
    // The click selects Geo and Right expands it, as a user opens a folder.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(geoIndex).center());
    QTest::keyClick(&tree, Qt::Key_Right);
    ASSERT_TRUE(geo->isExpanded());
    // Scrolling to the end asks for the rest, one chunk at a time.
    for (int i = 0; i < 20 && geo->childCount() < kPages; ++i) {
        QTest::keyClick(&tree, Qt::Key_End);
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&tree, Qt::Key_End);
        QCoreApplication::processEvents();
    }
    // Exactly 130 children in order means no chunk added a page twice.
    ASSERT_EQ(geo->childCount(), kPages);
    for (int i = 0; i < kPages; ++i) {
        EXPECT_EQ(geo->child(i)->text(), QStringLiteral("Page %1").arg(1000 + i)) << i;
    }
    EXPECT_TRUE(dialogs.shown().empty());

    QTest::keyClick(&tree, Qt::Key_Home);
    ui::TreeNode* first = geo->child(0);
    // Scrolls the first page into view, so that its visualRect is a clickable spot in the
    // viewport.
    tree.ensureNodeVisible(*first);
    QCoreApplication::processEvents();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      tree.visualRect(tree.nodes().indexOf(*first)).center());
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Many\\Geo\\p1000.htm"));
}

// Without a mouse: a page reached with the arrows shows, and Space or Return on the current
// node shows it as a click does.
TEST_F(ReferenceTree, PagesOpenFromTheKeyboard) {
    frmHelp::setRootDir(folders().gHtmlDir);
    frmHelp* window = frmHelp::instance();
    ASSERT_NE(window, nullptr);
    // showActive and tabTo put the keyboard focus in the tree, as a user would.
    ASSERT_TRUE(keyboard::showActive(*window->window()));
    ASSERT_TRUE(keyboard::tabTo(window->tree()));
    // Home then End makes the last root child, notitle.htm, current and shows it.
    keyboard::press({Qt::Key_Home, Qt::Key_End});
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Ref\\notitle.htm"));
    keyboard::press(Qt::Key_Up);
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Ref\\b.HTML"));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Clicking the root brings back the blank page, while the current node stays b.HTML, so
        // the key alone must show it again.
        window->ssHelp_NodeClick(window->tree()->firstNode());  // the blank page again
        keyboard::press(key);
        EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Ref\\b.HTML")) << key;
    }
}

// A folder of 4,000 pages by keys: End, then Up from the folder's next sibling, lands on the
// folder's last page, shown in the page pane, its row in sight; Up goes on to the page before.
TEST_F(ReferenceTree, TheKeysWalkAFolderOfThousandsOfPages) {
    constexpr int kPages = 4000;
    for (int i = 0; i < kPages; ++i) {
        const QByteArray title = "Page " + QByteArray::number(10000 + i);
        writeFile(host + QStringLiteral("/Big/Pages/p%1.htm").arg(10000 + i), titled(title.data()));
    }
    writeFile(host + QStringLiteral("/Big/Zed/z.htm"), titled("Zed"));
    frmHelp::setRootDir(QStringLiteral("H:\\Big"));
    frmHelp* window = frmHelp::instance();
    ASSERT_NE(window, nullptr);
    window->resize(900, 500);
    ASSERT_TRUE(keyboard::showActive(*window->window()));
    ui::OnDemandTree& tree = *window->tree();
    ASSERT_TRUE(keyboard::tabTo(&tree));
    // Home selects the root, Down moves to Pages (the first folder) and Right expands it.
    keyboard::press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right});
    ui::TreeNode* pages = childNamed(*tree.firstNode(), QStringLiteral("Pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(pages->isExpanded());
    ASSERT_LT(pages->childCount(), kPages) << "the folder opens with its first chunk";

    // The current row is in sight when its rect is valid and lies inside the viewport.
    const auto inSight = [&tree] {
        const QRect row = tree.visualRect(tree.currentIndex());
        return row.isValid() && tree.viewport()->rect().contains(row);
    };
    keyboard::press(Qt::Key_End);
    QCoreApplication::processEvents();
    // End lands on Zed, the last row, below the partly loaded Pages folder.
    EXPECT_EQ(tree.nodes().nodeAt(tree.currentIndex())->text(), QStringLiteral("Zed"));
    keyboard::press(Qt::Key_Up);
    QCoreApplication::processEvents();
    // Up from Zed must land on the folder's true last page, p13999, which needs the remaining
    // chunks loaded.
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Big\\Pages\\p13999.htm"));
    EXPECT_TRUE(inSight());
    keyboard::press(Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->browser()->page(), QStringLiteral("H:\\Big\\Pages\\p13998.htm"));
    EXPECT_TRUE(inSight());
    // By now the whole folder, all 4000 pages, has been loaded.
    EXPECT_EQ(pages->childCount(), kPages);
}
