#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>

#include "core/EmpSize.h"
#include "core/FinderCriteria.h"
#include "core/LookupCaches.h"
#include "platform/report/ReportView.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/frmCRVFileInfo.h"
#include "reports/frmCRVGeoNaics.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

namespace {

template <typename W>
std::vector<W*> openWindows() {
    std::vector<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) {
            out.push_back(v);
        }
    }
    return out;
}

void closeAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmCRView92*>(w) || qobject_cast<frmCRVGeoNaics*>(w) ||
            qobject_cast<frmCRVFileInfo*>(w) || qobject_cast<frmQuick*>(w)) {
            w->close();
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first lines of a report's first page.
QStringList firstLines(report::ReportView& view, int count) {
    return view.pageText(0).split(QLatin1Char('\n')).mid(0, count);
}

// Clicks the first item of the report whose text is `text`, as the mouse does.
bool clickText(report::ReportView& view, const QString& text) {
    view.completePages();
    const report::PageModel& model = view.pages();
    for (int p = 0; p < static_cast<int>(model.pages.size()); ++p) {
        for (const report::PageItem& item : model.pages[static_cast<size_t>(p)].items) {
            if (item.text == text) {
                view.clickAt(p, item.rect.center());
                return true;
            }
        }
    }
    return false;
}

class ReportViewers : public ::testing::Test {
  protected:
    void SetUp() override {
        disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
        disc.addDataFile(QStringLiteral("KSM"), QStringLiteral("KS0200A1"));
        disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200SL1"));
        disc.start();
    }
    void TearDown() override { closeAll(); }

    // Builds the report of a topic's table for the node reached from the root through nodes
    // whose texts begin with each of `path`; returns its viewer.
    frmCRView92* build(int topic, int table, const QStringList& path) {
        frmQuick& q = frmQuick::showWindow();
        q.cboTopics()->setCurrentIndex(topic);
        q.cboTopics_Click();
        q.cmbTable()->setCurrentIndex(table);
        ui::TreeNode* node = q.TreeList()->firstNode();
        for (const QString& prefix : path) {
            node->setExpanded(true);
            ui::TreeNode* next = nullptr;
            for (int i = 0; i < node->childCount() && !next; ++i) {
                if (node->child(i)->text().startsWith(prefix)) {
                    next = node->child(i);
                }
            }
            if (!next) {
                ADD_FAILURE() << "no node " << prefix.toStdString();
                return nullptr;
            }
            node = next;
        }
        q.TreeList()->setSelectedNode(node);
        q.TreeList_NodeClick(node);
        const auto before = openWindows<frmCRView92>();
        q.cmdOK_Click();
        for (frmCRView92* v : openWindows<frmCRView92>()) {
            if (std::find(before.begin(), before.end(), v) == before.end()) {
                return v;
            }
        }
        ADD_FAILURE() << "no viewer opened";
        return nullptr;
    }

    SampleDisc disc;
};

TEST_F(ReportViewers, EachTopicEndToEnd) {
    struct Case {
        int topic;
        int table;
        QStringList path;
        const char* title;  // the window's ReportTitle
        QStringList lines;  // the first lines of the first page
    };
    const std::vector<Case> cases{
        {0, 1, {"United States"}, "", {}},
        {1, 0, {"United States"}, "", {}},
        {2, 0, {"42 "}, "42, Wholesale Trade", {}},
        {3, 0, {"00 "}, "00, Total for all sectors", {}},
        {4, 0, {"42 ", "423 ", "4231 ", "42311 ", "423110 "}, "", {}},
        {5, 1, {"311111 "}, "311111 Dog and cat food", {}},
        {6, 0, {"20100 "}, "", {}},
        {7, 1, {"40100 "}, "40100 Legal services", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        frmCRView92* viewer = build(c.topic, c.table, c.path);
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(viewer->CRViewer92(), nullptr);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tarvo2002 Reports"));
        if (*c.title) {
            EXPECT_EQ(viewer->ReportTitle(), QString::fromLatin1(c.title));
        }
        const QStringList lines = firstLines(*viewer->CRViewer92(), 8);
        for (const QString& l : lines) {
            printf("topic %d | %s\n", c.topic, qPrintable(l));
        }
    }
}

}  // namespace
