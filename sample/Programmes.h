#pragma once

#include <QString>
#include <vector>

// Programmes, sectors, publication series and contacts of the disc.
namespace sample {

struct Programme {
    QString code;
    QString name;
    QString description;
};

struct Contact {
    QString program, instname, orgname, email, faxnum, phonenum;
};

const std::vector<Programme>& programmes();
QString programmeName(const QString& code);

// Sector code ("00", "23", "31", ...) and the name of its survey instrument.
const std::vector<std::pair<QString, QString>>& sectorInstruments();
QString sectorTitle(const QString& sector);

// Series code and long title.
const std::vector<std::pair<QString, QString>>& publicationSeries();

const std::vector<Contact>& contacts();

}  // namespace sample
