#pragma once

#include <QMap>
#include <QString>

#include "DataFiles.h"

// The data dictionary of the program folder: one function per database file.
namespace sample {

using Contents = QMap<QString, FileContents>;  // by short name

// Every database but the catalogue, which needs the data files' contents.
void writeDictionary(const QString& auxil);

void writeCatalogue(const QString& auxil, const Contents& contents);  // DD_CDQPXFILE
void writeFileFields(const QString& auxil);                           // DD_CDQPXFILEFLD
void writeFieldDictionary(const QString& auxil);                      // DD_FIELD
void writeFootnotes(const QString& auxil);                            // DD_FOOTNOTES
void writeGeoRef(const QString& auxil);                               // DD_GEOREF
void writeHelpFile(const QString& auxil);                             // HelpFile
void writeValidValues(const QString& auxil);                          // DD_VALIDVAL
void writeNaics(const QString& auxil);           // DD_NAICS2002, DD_NAICS1997 and their bridges
void writeSynonyms(const QString& auxil);        // DD_VALSYN
void writeProducts(const QString& auxil);        // DD_PRODSERV
void writeReportDatabase(const QString& auxil);  // QuickRpt
void writeSymbols(const QString& auxil);         // DD_SYMBOLS
void writeSurveys(const QString& auxil);         // DD_SURVINSTSECT, DD_SURVINSTPAR, DD_SURVINSTCOMM
void writeSeries(const QString& auxil);          // DD_PUBSER
void writeUnits(const QString& auxil);           // DD_UNITS
void writeFileDescriptions(const QString& auxil);  // FileDesc

}  // namespace sample
