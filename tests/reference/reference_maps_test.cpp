#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include "core/AppContext.h"
#include "core/NotFoundPage.h"
#include "pageview/PageView.h"
#include "platform/fs/Paths.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reference/PdfViewer.h"
#include "reference/frmPDFMaps.h"
#include "support/Keyboard.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

namespace {

// The GEO_ID of the area whose record has this map or text key.
QString areaWith(const QString& mapDef, const QString& textDef) {
    for (const auto& entry : lookups().gGeoRecs) {
        if ((!mapDef.isEmpty() && entry.item.ID_MapDef == mapDef) ||
            (!textDef.isEmpty() && entry.item.ID_TextDef == textDef)) {
            return entry.item.GeoID;
        }
    }
    return {};
}

QByteArray contents(const QString& path) {
    QFile file(fs::hostPath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ReferenceMaps : ::testing::Test {
    SampleDisc disc;
    void SetUp() override {
        disc.addHelp();
        disc.start();
    }
    void TearDown() override { delete frmPDFMaps::instance(); }
};

}  // namespace

TEST_F(ReferenceMaps, OpensOnTheFirstAreaAndFollowsAChangeOfArea) {
    frmPDFMaps::showWindow();
    frmPDFMaps* window = frmPDFMaps::instance();
    ASSERT_NE(window, nullptr);
    ui::TreeNode* root = window->tree()->firstNode();
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->childCount(), 0);

    // The first area under the root is shown: its map and its description.
    ui::TreeNode* first = root->child(0);
    EXPECT_EQ(window->tree()->selectedNode(), first);
    const GeoRecClass shown = lookups().gGeoRecs.Item(first->code()).value_or(GeoRecClass{});
    ASSERT_FALSE(shown.ID_MapDef.isEmpty()) << first->code().toStdString();
    EXPECT_EQ(window->mapView()->file(),
              fs::hostPath(folders().gMapsDir + shown.ID_MapDef + QStringLiteral(".pdf")));
    EXPECT_TRUE(window->description()->page().endsWith(shown.ID_TextDef + QStringLiteral(".htm"),
                                                       Qt::CaseInsensitive));

    // An area whose map is missing: a blank map, its description still shown.
    QString noMap = areaWith(QStringLiteral("ST56"), {});
    ASSERT_FALSE(noMap.isEmpty());
    window->ChangeMap(noMap, false);
    EXPECT_TRUE(window->mapView()->file().isEmpty());
    EXPECT_TRUE(window->description()->page().endsWith(QStringLiteral("GEO_ST56.htm")));

    // A description key without its index row, and an id without a record: the not-found page.
    QString noText = areaWith({}, QStringLiteral("GEO_ST50"));
    window->ChangeMap(noText, false);
    EXPECT_FALSE(window->mapView()->file().isEmpty());
    EXPECT_EQ(window->description()->page(), NotFoundPagePath());
    EXPECT_TRUE(contents(NotFoundPagePath()).contains("Can't file the file: GEO_ST50"));
    EXPECT_TRUE(window->description()->toPlainText().contains("Can't file the file: GEO_ST50"));
    // The next missing description is written under the same name: its own text shows.
    QString unknown = QStringLiteral("99999US9X");
    window->ChangeMap(unknown, true);
    EXPECT_EQ(unknown, QStringLiteral("99999US9"));
    EXPECT_TRUE(window->mapView()->file().isEmpty());
    EXPECT_EQ(window->description()->page(), NotFoundPagePath());
    EXPECT_TRUE(window->description()->toPlainText().contains("Can't file the file:"));
    EXPECT_FALSE(window->description()->toPlainText().contains("GEO_ST50"));

    // Coming back to the window shows the first area again.
    window->Form_Activate();
    EXPECT_EQ(window->mapView()->file(),
              fs::hostPath(folders().gMapsDir + shown.ID_MapDef + QStringLiteral(".pdf")));
}

TEST_F(ReferenceMaps, SaveWritesTheDescription) {
    frmPDFMaps::showWindow();
    frmPDFMaps* window = frmPDFMaps::instance();
    const QString page = window->description()->page();
    ASSERT_FALSE(page.isEmpty());
    const QString target = disc.root(QStringLiteral("D")) + QStringLiteral("/described.htm");
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(target);
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbPDFMaps"));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Save"))),
                      Qt::LeftButton);
    EXPECT_EQ(contents(target), contents(page));
    EXPECT_FALSE(contents(target).isEmpty());
}

namespace {

// The node of an area under Geography > United States > States, its level opened on the way.
ui::TreeNode* stateNode(frmPDFMaps& window, const QString& geoId) {
    ui::TreeNode* us = window.tree()->firstNode()->child(0);
    for (int i = 0; i < us->childCount(); ++i) {
        ui::TreeNode* list = us->child(i);
        if (list->text() != u"States") {
            continue;
        }
        list->setExpanded(true);
        while (window.tree()->nodes().canFetchMore(window.tree()->nodes().indexOf(*list))) {
            window.tree()->nodes().fetchMore(window.tree()->nodes().indexOf(*list));
        }
        for (int j = 0; j < list->childCount(); ++j) {
            if (list->child(j)->code() == geoId) {
                return list->child(j);
            }
        }
    }
    return nullptr;
}

void clickNode(ui::OnDemandTree& tree, ui::TreeNode& node) {
    tree.ensureNodeVisible(node);
    QCoreApplication::processEvents();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      tree.visualRect(tree.nodes().indexOf(node)).center());
}

}  // namespace

// A map that cannot be drawn says so in its pane; a description that is not found shows its
// message in the short description pane, below however tall a header.
TEST_F(ReferenceMaps, WhatCannotBeShownIsSaidInItsPane) {
    const QString vermont = areaWith({}, QStringLiteral("GEO_ST50"));
    const QString damaged = QStringLiteral("04000US01");
    ASSERT_TRUE(lookups().gGeoRecs.Item(damaged).has_value());
    const QString map =
        fs::hostPath(folders().gMapsDir + lookups().gGeoRecs.Item(damaged)->ID_MapDef + ".pdf");
    {
        QFile file(map);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> cut off here");
    }
    frmPDFMaps::showWindow();
    frmPDFMaps* window = frmPDFMaps::instance();
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Form_Activate();  // the panes at the window's size
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->mapView()->message().isEmpty());

    ui::TreeNode* node = stateNode(*window, damaged);
    ASSERT_NE(node, nullptr);
    clickNode(*window->tree(), *node);
    EXPECT_EQ(window->mapView()->file(), map);
    EXPECT_TRUE(window->mapView()->message().contains(QStringLiteral("cannot be shown")))
        << window->mapView()->message().toStdString();
    EXPECT_TRUE(window->mapView()->message().contains(QFileInfo(map).fileName()));

    node = stateNode(*window, vermont);
    ASSERT_NE(node, nullptr);
    clickNode(*window->tree(), *node);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->mapView()->message().isEmpty());
    PageView& description = *window->description();
    ASSERT_EQ(description.page(), NotFoundPagePath());
    const QTextCursor message = description.document()->find(QStringLiteral("GEO_ST50"));
    ASSERT_FALSE(message.isNull());
    ASSERT_LT(description.viewport()->height(), 200);  // a short pane, shorter than the header
    EXPECT_TRUE(description.viewport()->rect().contains(description.cursorRect(message)))
        << "message at " << description.cursorRect(message).y() << " of "
        << description.viewport()->height();
}

// An area reached with the arrows is shown as a clicked one is: its description replaces the
// first area's.
TEST_F(ReferenceMaps, AnAreaReachedWithTheArrowsIsShown) {
    frmPDFMaps::showWindow();
    frmPDFMaps* window = frmPDFMaps::instance();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(keyboard::showActive(*window->window()));
    ASSERT_TRUE(keyboard::tabTo(window->tree()));
    ui::TreeNode* first = window->tree()->selectedNode();
    ASSERT_NE(first, nullptr);
    const QString firstPage = window->description()->page();
    keyboard::press(Qt::Key_Down);
    ui::TreeNode* next = window->tree()->selectedNode();
    ASSERT_NE(next, first);
    QString code = next->code();
    window->ChangeMap(code, false);  // what a click on it shows
    const QString expected = window->description()->page();
    window->ssDispGeo_NodeClick(first);
    keyboard::press(Qt::Key_Down);
    EXPECT_NE(expected, firstPage);
    EXPECT_EQ(window->description()->page(), expected);
}
