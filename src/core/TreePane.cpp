/*
 * Finds a grid window's splitter and filter controls by object name, shows or hides the controls
 * by the width, and gives the splitter's first pane that width in pixels and its last pane what
 * remains.
 */
#include "core/TreePane.h"

#include <QSplitter>
#include <array>

#include "platform/base/AppError.h"
#include "platform/ui/Twips.h"

namespace {

// Raises NoSuchMember when the form has no child of that name and type.
template <typename T>
T* member(QWidget* form, const char* name) {
    T* found = form->findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        throw AppError(err::NoSuchMember);
    }
    return found;
}

}  // namespace

void ShowTreePane(int width, QWidget* form) {
    auto* splitter = member<QSplitter>(form, "sssDataView");
    std::array<QWidget*, 5> controls{};
    const std::array names{"lblHeader", "cboCategory", "ssGridTree", "sscmdReset", "lstShop"};
    // All five are found before any is changed, so a missing one leaves the window as it was.
    for (size_t i = 0; i < names.size(); ++i) {
        controls[i] = member<QWidget>(form, names[i]);
    }
    for (QWidget* control : controls) {
        control->setVisible(width > 9);
    }
    QList<int> sizes = splitter->sizes();
    if (!sizes.isEmpty()) {
        const int pixels = ui::twipsToPixels(width, form->logicalDpiX());
        // The last pane gets what the first leaves, never below zero; 3000 twips at 96 dpi makes a
        // first pane of 200 pixels.
        const int total = std::max(0, splitter->width() - splitter->handleWidth());
        sizes[0] = pixels;
        if (sizes.size() > 1) {
            sizes[sizes.size() - 1] = std::max(0, total - pixels);
        }
        splitter->setSizes(sizes);
    }
}
