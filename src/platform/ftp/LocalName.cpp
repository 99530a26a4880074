/*
 * safeLocalName turns a name from a server listing into one file name for a local folder, keeping
 * only its last component and replacing characters that could not stand in one.
 */
#include "platform/ftp/LocalName.h"

namespace ftp {

QString safeLocalName(const QString& remoteName) {
    // lastIndexOf gives -1 when neither separator is present, so mid(0) keeps the whole name;
    // "dir\x.txt" gives "x.txt", and "a/" or "a/.." give "_".
    const qsizetype cut = qMax(remoteName.lastIndexOf(u'/'), remoteName.lastIndexOf(u'\\'));
    QString name = remoteName.mid(cut + 1);
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    return name;
}

}  // namespace ftp
