#pragma once

#include <QByteArray>
#include <QString>

// Whether `data` is a rich-text file (it opens with "{\rtf").
bool IsRichText(const QByteArray& data);

// The plain text of a rich-text file: its paragraphs and line breaks kept, control words,
// font and colour tables, pictures and other hidden groups dropped, "\'hh" characters read as
// Windows-1252 and "\uN" as Unicode.
QString RichTextToPlain(const QByteArray& data);
