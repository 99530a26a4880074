#pragma once

#include <QString>

// The page that says a document is missing: the Auxil folder's "errheader.htm", the message
// and "errfooter.htm", written as gTempDir & "notfound.htm". Each call starts a fresh page;
// the message is HTML-escaped. Never fails: a missing part adds nothing.
void WriteNotFoundPage(const QString& text);

// The page's bytes for a message, as WriteNotFoundPage writes them.
QByteArray NotFoundPageBytes(const QString& text);

// The page's path, gTempDir & "notfound.htm".
QString NotFoundPagePath();
