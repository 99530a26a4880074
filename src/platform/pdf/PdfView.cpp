/*
 * Loads the PDF library beside the executable the first time a view is asked for and looks up its
 * factory. It keeps either the factory or the reason loading failed, and every later call reuses
 * that outcome.
 */
#include "platform/pdf/PdfView.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <mutex>

namespace pdf {
namespace {

struct Loaded {
    MakeView make = nullptr;
    QString problem;
};

Loaded load() {
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kLibraryName));
    // Kept loaded to the end: its views may live as long as the program.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    }
    auto make = reinterpret_cast<MakeView>(dlsym(library, kMakeViewName));
    if (make == nullptr) {
        return {nullptr, QStringLiteral("%1 has no %2").arg(path, QLatin1String(kMakeViewName))};
    }
    return {make, {}};
}

}  // namespace

std::unique_ptr<View> makeView(QWidget* parent, QString& problem) {
    static std::once_flag once;
    static Loaded loaded;
    // call_once runs the load once, even when views are made from several threads. A failed load
    // is never retried: every later caller gets the same problem text.
    std::call_once(once, [] { loaded = load(); });
    if (loaded.make == nullptr) {
        problem = loaded.problem;
        return nullptr;
    }
    // Ownership of the raw pointer the factory returns passes to the unique_ptr.
    return std::unique_ptr<View>(loaded.make(parent));
}

}  // namespace pdf
