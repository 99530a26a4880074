#pragma once

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "browser/frmGridView.h"
#include "core/FinderCriteria.h"
#include "core/LookupCaches.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

// The program on a copy of the sample disc with its main window shown; tables open in grid
// windows through File > Open, as a user opens them.
class GridWindowFixture : public ::testing::Test {
  protected:
    void TearDown() override { m_main.reset(); }

    // Copies data files first (addDataFile), then starts.
    void start() {
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        m_main->show();
        frmDataSet02::load();  // as after the first File Open
        finderCriteria().reset();
    }

    // File > Open of a Windows path; the grid window it opened, or null.
    frmGridView* open(const QString& path) {
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(path);
        m_main->mnuFileOpen_Click();
        return lastWindow();
    }

    // Copies a table of the sample disc, starts on first use and opens it.
    frmGridView* openTable(const char* dbdir, const char* table) {
        const QString path = m_disc.addDataFile(QLatin1String(dbdir), QLatin1String(table));
        if (!m_main) {
            start();
        }
        return open(path);
    }

    // The table window opened last, or null.
    frmGridView* lastWindow() const {
        const QList<QMdiSubWindow*> windows =
            m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if (auto* grid = qobject_cast<frmGridView*>((*it)->widget())) {
                return grid;
            }
        }
        return nullptr;
    }

    SampleDisc m_disc;
    std::unique_ptr<frmMain> m_main;
};
