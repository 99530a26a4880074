/*
 * Builds the start-up panel: three entries from kEntries, each a square picture button and a bold,
 * word-wrapped label, plus a hidden picture box for the progress bar. Every size is given in twips
 * and turned into pixels at the widget's logical DPI, separately across and down. The constructor
 * creates and names the children but leaves them unplaced. arrange sets their positions from the
 * frame size and only moves them, so it can run again whenever the frame changes. Enter on a
 * button and a left-button release on a label both come through this panel's event filter; drags
 * and drops accept local files only and pass their paths on.
 */
#include "mainwin/Launcher.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "core/Settings.h"
#include "platform/ui/StyleIcon.h"
#include "platform/ui/Twips.h"

namespace {

// Twips are 1/1440 inch. These give the side of each square button, the gap from a button to its
// label, and how far the label sits below the button's top.
constexpr int kButtonTwips = 1155;
constexpr int kLabelGapTwips = 200;
constexpr int kLabelDropTwips = 50;

// One entry: its caption with the ampersand that marks the access key, the label's fixed size in
// twips, the style icon to fall back on, and the base name of that icon's picture files.
struct Entry {
    const char* caption;
    int widthTwips;
    int heightTwips;
    QStyle::StandardPixmap icon;
    const char* picture;  // the style's own file for that icon
};

// The position in this table is the index that entryChosen carries and the i in the object names
// cmdMain(i) and lblMain(i).
const std::array<Entry, 3> kEntries{{
    {"Quick &Reports", 5955, 1155, QStyle::SP_FileDialogDetailedView, "viewdetailed"},
    {"&Search Geographic Area, Industry, Product Line, or Data Item", 8715, 1635,
     QStyle::SP_FileDialogContentsView, "filecontents"},
    {"Reference &Maps", 6795, 735, QStyle::SP_FileDialogListView, "viewlist"},
}};

// The entry's picture, read from the files the style itself draws it from. Asking the style
// reads the desktop's icon theme index first (7 ms before the main window's first paint), and
// the launcher's pictures stay the program's own on every desktop. A Qt without those files
// gives the style's icon.
QIcon entryIcon(const Entry& entry, const QStyle& style) {
    // The icon gets one picture for each size whose file exists, so it holds anywhere from none to
    // three pictures.
    QIcon icon;
    for (const int size : {16, 32, 128}) {
        // For example, the first entry at size 32 looks for viewdetailed-32.png in the style's
        // resource folder.
        const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                 .arg(QLatin1String(entry.picture))
                                 .arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    // isNull is true only when no file was added, so a single size found is enough to skip the
    // style.
    return icon.isNull() ? ui::styleIcon(style, entry.icon) : icon;
}

// Only URLs that name local files are kept; remote links are skipped. Null data, or data with no
// local URL, gives an empty list, and both drag handlers read that as a refusal.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

}  // namespace

Launcher::Launcher(QWidget* parent) : PictureBox(parent), m_picProgress(new PictureBox(this)) {
    setObjectName(QStringLiteral("picMain"));
    setAcceptDrops(true);
    // Both DPI values are read once and used for every child. A screen whose horizontal and
    // vertical DPI differ gets buttons that are square in twips but not in pixels.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    QFont labelFont(QLatin1String(kFontName), 24);
    labelFont.setBold(true);
    for (size_t i = 0; i < kEntries.size(); ++i) {
        const Entry& entry = kEntries[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("cmdMain(%1)").arg(i));
        button->setToolTip(QStringLiteral("Search"));
        // At 96 DPI, a 1155-twip side is 1155 × 96 / 1440 = 77 pixels.
        button->setFixedSize(ui::twipsToPixels(kButtonTwips, dpiX),
                             ui::twipsToPixels(kButtonTwips, dpiY));
        button->setIcon(entryIcon(entry, *style()));
        // QSize scales each side as an integer: a 77-pixel button gets a 51-pixel icon.
        button->setIconSize(button->size() * 2 / 3);
        // i is captured by value, so each button emits its own index even though they share one
        // loop.
        connect(button, &QToolButton::clicked, this,
                [this, i] { emit entryChosen(static_cast<int>(i)); });
        // The filter is what lets plain Enter press this button; see eventFilter.
        button->installEventFilter(this);
        m_buttons[i] = button;

        auto* label = new QLabel(QString::fromLatin1(entry.caption), this);
        label->setObjectName(QStringLiteral("lblMain(%1)").arg(i));
        label->setFont(labelFont);
        label->setWordWrap(true);
        // The label draws no background, so the start-up picture shows around its text.
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setBuddy(button);  // the access key presses the button
        label->setFixedSize(ui::twipsToPixels(entry.widthTwips, dpiX),
                            ui::twipsToPixels(entry.heightTwips, dpiY));
        label->installEventFilter(this);
        m_labels[i] = label;
    }
    m_picProgress->setObjectName(QStringLiteral("picProgress"));
    m_picProgress->hide();
}

void Launcher::takeKeys() {
    QToolButton* first = m_buttons.front();
    // The attribute goes on the top-level window so the style draws the focus frame as it would
    // after a Tab. update then repaints the button so the frame shows at once.
    first->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    first->setFocus(Qt::OtherFocusReason);
    first->update();
}

void Launcher::arrange(const QSize& frame) {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i];
        // Worked example: an 800 × 600 frame with 77-pixel buttons gives left 120 and tops 100,
        // 254 and 408, each 2 × 77 below the one before.
        const int left = static_cast<int>(0.15 * frame.width());
        const int top = button->height() * static_cast<int>(i) * 2 + frame.height() / 6;
        button->move(left, top);
        // The label starts one gap (200 twips, about 13 pixels at 96 DPI) to the right of its
        // button and sits 50 twips lower than the button's top.
        m_labels[i]->move(left + button->width() + ui::twipsToPixels(kLabelGapTwips, dpiX),
                          top + ui::twipsToPixels(kLabelDropTwips, dpiY));
    }
}

// Both checks run for every object this filter watches, but only the panel's own buttons and
// labels match. Anything else, and any other event, goes on to PictureBox's filter.
bool Launcher::eventFilter(QObject* watched, QEvent* event) {
    // Enter presses the command that has the keys, as Space does: the launcher is where the
    // keys land when the last window closes.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (QToolButton* button : m_buttons) {
            if (watched == button && enter &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button->click();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < m_labels.size(); ++i) {
            // A label acts on the release of the left button, as a click would. The press itself
            // is not caught here.
            if (watched == m_labels[i] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                emit entryChosen(static_cast<int>(i));
                return true;
            }
        }
    }
    return PictureBox::eventFilter(watched, event);
}

void Launcher::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only when a local file is present makes the cursor show refusal for plain text or
    // web links.
    if (!localFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void Launcher::dropEvent(QDropEvent* event) {
    // The MIME data is read and checked again here, and nothing is emitted when no local file is
    // found.
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}
