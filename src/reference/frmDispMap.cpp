/*
 * Builds the single map window, with the picture on the left taking two thirds of the width and
 * read-only text on the right. The window is held through theWindow, so ShowGeoMap reuses it until
 * it is closed and deleted.
 */
#include "reference/frmDispMap.h"

#include "core/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>

frmDispMap::frmDispMap(QWidget* parent)
    : QWidget(parent), m_rtbText(new QTextEdit), m_imgMap(new QLabel) {
    setObjectName(QStringLiteral("frmDispMap"));
    setProperty("Tag", QStringLiteral("Notes"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_rtbText->setObjectName(QStringLiteral("rtbText"));
    m_rtbText->setReadOnly(true);
    m_imgMap->setObjectName(QStringLiteral("imgMap"));
    m_imgMap->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_imgMap, 2);
    layout->addWidget(m_rtbText, 1);
    resize(720, 480);
}

frmDispMap* frmDispMap::instance() {
    if (!theWindow<frmDispMap>()) {
        theWindow<frmDispMap>() = new frmDispMap;
    }
    return theWindow<frmDispMap>();
}
