#pragma once

#include <QString>

// The page that says a document is missing: the Auxil folder's "errheader.htm", the message
// and "errfooter.htm", written as gTempDir & "notfound.htm". Each call starts a fresh page;
// the message is HTML-escaped. Never fails: a missing part adds nothing.
void WriteNotFoundPage(const QString& text);

// The page's bytes for a message, as WriteNotFoundPage writes them. The message follows an
// anchor of the name NotFoundMessageAnchor(), so a view can bring it into sight below a tall
// header.
QByteArray NotFoundPageBytes(const QString& text);
QString NotFoundMessageAnchor();

// The page's path, gTempDir & "notfound.htm".
QString NotFoundPagePath();
