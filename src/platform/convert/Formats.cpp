/*
 * Maps a format code to its entry in a fixed table of five formats. Each entry carries its name,
 * its row and column limits and a factory that builds its writer from the dictionary. formatOf
 * searches the table in order and returns a pointer into static storage, so the entry lives as
 * long as the program.
 */
#include "platform/convert/Formats.h"

#include "platform/convert/DbfWriter.h"
#include "platform/convert/TextWriter.h"
#include "platform/convert/Wb1Writer.h"
#include "platform/convert/Wk1Writer.h"
#include "platform/convert/XlsWriter.h"

namespace convert {

namespace {

// One instantiation per writer gives each table entry a plain function that matches
// Format::writer.
template <class Writer>
std::unique_ptr<ConvertWriter> make(std::vector<Variable> variables) {
    return std::make_unique<Writer>(std::move(variables));
}

// Every format of the layer; a new one is a writer and a line here.
const Format Formats[] = {
    {format::Lotus, "A Lotus 1-2-3 worksheet", 8192, 256, make<Wk1Writer>},
    {format::DBase, "A dBase table", -1, 255, make<DbfWriter>},
    {format::Excel, "An Excel worksheet", 65536, 256, make<XlsWriter>},
    {format::Quattro, "A Quattro Pro notebook", 8192, 256, make<Wb1Writer>},
    {format::Text, "A text file", -1, -1, make<TextWriter>},
};

}  // namespace

const Format* formatOf(int code) {
    for (const Format& format : Formats) {
        if (format.code == code) {
            return &format;
        }
    }
    return nullptr;
}

}  // namespace convert
