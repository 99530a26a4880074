#pragma once

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QToolBar>

// The commands every print preview of the program offers, in their toolbar's order.
inline const QStringList PreviewCommands = {"Fit width",
                                            "Fit page",
                                            "Zoom out",
                                            "Zoom in",
                                            "Portrait",
                                            "Landscape",
                                            "First page",
                                            "Previous page",
                                            "Next page",
                                            "Last page",
                                            "Show single page",
                                            "Show facing pages",
                                            "Show overview of all pages",
                                            "Page setup",
                                            "Print"};

// The words of a print preview's toolbar commands.
inline QStringList previewCommandsOf(const QDialog& preview) {
    QStringList words;
    for (const QToolBar* bar : preview.findChildren<QToolBar*>()) {
        for (const QAction* action : bar->actions()) {
            if (!action->isSeparator() && !action->text().isEmpty()) {
                words << action->text();
            }
        }
    }
    return words;
}

// Clicks the toolbar button of a print preview's command, as the user does; false when there
// is none.
inline bool clickPreviewCommand(const QDialog& preview, const QString& words) {
    for (QToolBar* bar : preview.findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (action->text() == words && bar->widgetForAction(action)) {
                QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                return true;
            }
        }
    }
    return false;
}

// Whether a shown print preview shows the sheet in the middle of its page area (its largest
// scrolling area) whole: up and down from the middle, the sheet, then the grey ground before
// the area's edges; and the sheet at least half as high as the area.
inline ::testing::AssertionResult showsASheetWhole(const QDialog& preview) {
    const QAbstractScrollArea* area = nullptr;
    for (const QAbstractScrollArea* each : preview.findChildren<QAbstractScrollArea*>()) {
        if (each->isVisible() &&
            (!area || each->width() * each->height() > area->width() * area->height())) {
            area = each;
        }
    }
    if (area == nullptr) {
        return ::testing::AssertionFailure() << "no page area";
    }
    const QImage shot = area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ground = area->viewport()->palette().color(QPalette::Dark).rgb();
    const int x = shot.width() / 2;
    const int middle = shot.height() / 2;
    // A sheet's edge is where a few rows of ground begin, which no text on it makes.
    constexpr int GroundRows = 5;
    const auto edge = [&](int step) {
        int run = 0;
        for (int y = middle; y >= 0 && y < shot.height(); y += step) {
            run = shot.pixel(x, y) == ground ? run + 1 : 0;
            if (run == GroundRows) {
                return y - step * GroundRows;  // the sheet's last row that way
            }
        }
        return -1;
    };
    if (shot.pixel(x, middle) == ground) {
        return ::testing::AssertionFailure() << "no sheet in the middle of the area";
    }
    const int top = edge(-1);
    const int bottom = edge(1);
    if (top < 0 || bottom < 0) {
        return ::testing::AssertionFailure()
               << "the sheet runs past the area's " << (top < 0 ? "top" : "foot");
    }
    if (2 * (bottom - top + 1) < shot.height()) {
        return ::testing::AssertionFailure()
               << "a strip " << bottom - top + 1 << " high in an area " << shot.height() << " high";
    }
    return ::testing::AssertionSuccess();
}

// Shows a print preview as the program opens it and checks what every preview shows first: the
// same commands, its first page whole.
inline void expectPreviewOpensWhole(QDialog& preview) {
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QCoreApplication::processEvents();
    EXPECT_EQ(previewCommandsOf(preview), PreviewCommands);
    EXPECT_TRUE(showsASheetWhole(preview));
}

// Next page, clicked in a shown preview: the second page, whole.
inline void expectNextPageWhole(QDialog& preview) {
    ASSERT_TRUE(clickPreviewCommand(preview, QStringLiteral("Next page")));
    QCoreApplication::processEvents();
    const auto* page = preview.findChild<QLineEdit*>(QStringLiteral("pageNumEdit"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), QStringLiteral("2"));
    EXPECT_TRUE(showsASheetWhole(preview));
}
