#pragma once

#include <QString>

#include "core/DDConnections.h"

// Something the document window can always show for a lookup query on a dictionary
// connection. A two-column result (folder, file: the HTMLfile index) gives baseFolder, the
// folder, "\" and the file; a one-column result gives its text (Null: empty). No row gives the
// freshly written not-found page with `message`, or the blank page when `message` ends in
// "VL00". Double backslashes become single. A failing query is thrown.
QString GetDocPath(const QString& query, const DDConnection& conn, const QString& baseFolder,
                   const QString& message);

// The HTMLfile lookup of one document key, the key quoted as a literal.
QString HtmlFileQuery(const QString& key);
