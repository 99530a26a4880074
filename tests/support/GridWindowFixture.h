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

    frmGridView* lastWindow() const {
        const QList<QMdiSubWindow*> windows = m_main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<frmGridView*>(windows.last()->widget());
    }

    SampleDisc m_disc;
    std::unique_ptr<frmMain> m_main;
};
