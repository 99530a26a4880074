/*
 * Converts between the stored print settings and a QPageLayout. The stored form keeps margins in
 * twips, orientation as 1 or 2 and paper size as printer codes. The code table maps paper codes
 * both ways, and anything not listed falls back to letter. pageLayout builds a layout in points
 * and clamps any margin the paper cannot hold, while setPageLayout reads a layout back, rounding
 * each margin to whole twips.
 */
#include "platform/ui/grid/GridPrintSettings.h"

#include <cmath>
#include <utility>

namespace ui {

namespace {

// Each code and each size appears once, so a lookup either way has a single answer.
constexpr std::pair<int, QPageSize::PageSizeId> PaperCodes[] = {
    {1, QPageSize::Letter}, {3, QPageSize::Tabloid},   {4, QPageSize::Ledger},
    {5, QPageSize::Legal},  {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},       {12, QPageSize::JisB4},
    {13, QPageSize::JisB5}, {20, QPageSize::Comm10E},  {27, QPageSize::DLE},
    {28, QPageSize::C5E},
};

// Twips are 1/20 of a point.
double pointsOfTwips(int twips) {
    // For example, 720 twips give 36 points, half an inch.
    return twips / 20.0;
}
int twipsOfPoints(double points) {
    // Rounds to the nearest twip: 36.04 points give 720.8, stored as 721.
    return static_cast<int>(std::lround(points * 20.0));
}

}  // namespace

QPageSize::PageSizeId pageSizeOfPaperCode(int code) {
    for (const auto& [paper, id] : PaperCodes) {
        if (paper == code) {
            return id;
        }
    }
    return QPageSize::Letter;
}

int paperCodeOfPageSize(QPageSize::PageSizeId id) {
    for (const auto& [paper, size] : PaperCodes) {
        if (size == id) {
            return paper;
        }
    }
    return 1;
}

QPageLayout GridPrintSettings::pageLayout() const {
    const QMarginsF margins(pointsOfTwips(marginLeft), pointsOfTwips(marginTop),
                            pointsOfTwips(marginRight), pointsOfTwips(marginBottom));
    // Any orientation other than 2 prints portrait.
    QPageLayout layout(QPageSize(pageSizeOfPaperCode(paperSize)),
                       orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Point);
    // Margins beyond what the paper allows are cut to fit rather than refused.
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(margins);
    // In StandardMode Qt refuses a margin set that does not fit the paper and keeps the old
    // margins, so a mismatch means each side is clamped to its maximum.
    if (layout.margins() != margins) {
        const QMarginsF most = layout.maximumMargins();
        layout.setMargins(
            QMarginsF(qMin(margins.left(), most.left()), qMin(margins.top(), most.top()),
                      qMin(margins.right(), most.right()), qMin(margins.bottom(), most.bottom())));
    }
    return layout;
}

void GridPrintSettings::setPageLayout(const QPageLayout& layout) {
    // Read in points whatever unit the layout uses, to match pointsOfTwips.
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    marginLeft = twipsOfPoints(margins.left());
    marginTop = twipsOfPoints(margins.top());
    marginRight = twipsOfPoints(margins.right());
    marginBottom = twipsOfPoints(margins.bottom());
    orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    // A page size missing from the table is stored as 1, letter.
    paperSize = paperCodeOfPageSize(layout.pageSize().id());
}

}  // namespace ui
