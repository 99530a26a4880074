#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace pdf {

// A read-only view of a PDF document's pages, fitted to the view. The PDF engine and its
// image codecs (megabytes of code and their libraries) live in a library of their own beside
// the program, loaded when the first view is made, not with every start.
class View {
  public:
    virtual ~View() = default;
    // The view's widget, owned by the parent it was made with.
    virtual QWidget* widget() const = 0;
    // Shows the file; false, with the view empty, when it is not a PDF document with pages.
    virtual bool open(const QString& path) = 0;
    // Empties the view and releases the file.
    virtual void close() = 0;
};

// A new view in `parent`; null when the library cannot be loaded, with `problem` saying why.
std::unique_ptr<View> makeView(QWidget* parent, QString& problem);

// What the library exports: a new view in `parent`, the caller's to delete.
using MakeView = View* (*)(QWidget* parent);
inline constexpr char kMakeViewName[] = "tarvo02_pdf_view";
inline constexpr char kLibraryName[] = "libtarvo02-pdf.so";

}  // namespace pdf
