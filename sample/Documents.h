#pragma once

#include <QString>
#include <vector>

// Reference pages, program pages, maps and help topics of the disc.
namespace sample {

struct Document {
    QString key;  // document index key; empty for pages reached only by links
    QString dir;  // folder under the base folder, "\" separated; empty for the base itself
    QString file;
    QString title;
    QString body;  // HTML of the page's body
};

// Two areas whose references are missing on purpose: a map definition without its PDF and a
// description key without its row in the document index (nor its page).
inline const QString kMapWithoutPdf = QStringLiteral("ST56");
inline const QString kTextWithoutPage = QStringLiteral("GEO_ST50");

// Pages under Help\Html, and under Help\Program.
std::vector<Document> referencePages();
std::vector<Document> programPages();

// Context-help rows: help group, key and help-context id, with the topic's title.
struct HelpId {
    QString group;
    QString control;
    int mapId = 0;
    QString title;
};
const std::vector<HelpId>& helpIds();

// Writes the pages as files under `base`.
void writePages(const QString& base, const std::vector<Document>& pages);

// Writes the states' plain-text area descriptions ("<text key>.txt"; one of them as rich
// text), into `folder`.
void writeAreaTexts(const QString& folder);

// Writes one small PDF map per map name the geography names, into `folder`.
void writeMaps(const QString& folder);

// Writes the help-topic files standing in for the help files, into `folder`.
void writeHelpTopics(const QString& folder);

// The program folder's page parts ("Blank.htm", "errheader.htm", "errfooter.htm").
void writePageParts(const QString& auxil);

// The pictures of the program folder.
void writePictures(const QString& auxil);

}  // namespace sample
