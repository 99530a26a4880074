#pragma once

#include <QByteArray>
#include <QString>

// The text of a reference page's bytes: in the code page its byte-order mark or its meta
// charset declares, else UTF-8 when the bytes read as such, else Windows-1252, the code page
// the pages of older discs were written in without saying so.
QString PageText(const QByteArray& bytes);

// The text of a plain text file: UTF-8 when it reads as such, else Windows-1252.
QString PlainFileText(const QByteArray& bytes);
