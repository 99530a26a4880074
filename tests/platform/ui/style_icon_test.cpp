#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>

#include "platform/ui/StyleIcon.h"

// The icon read from the style when first drawn draws what the style's own icon draws, in
// every mode and size a button or a list asks for.
TEST(StyleIcon, DrawsAsTheStylesOwnIcon) {
    const QStyle& style = *QApplication::style();
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon, QStyle::SP_ArrowLeft}) {
        const QIcon own = style.standardIcon(which);
        const QIcon read = ui::styleIcon(style, which);
        EXPECT_FALSE(read.isNull());
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
            for (const int side : {16, 32}) {
                SCOPED_TRACE(testing::Message() << which << " mode " << mode << " " << side);
                const QSize size(side, side);
                EXPECT_EQ(read.actualSize(size, mode), own.actualSize(size, mode));
                EXPECT_EQ(read.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
            }
        }
    }
}
