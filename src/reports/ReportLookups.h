#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/base/Collection.h"

namespace db {
class RowWalk;
}

// Answers remembered per build by the code as written: report rows repeat their codes, most
// often the code of the row before, so a build asks the caches once a code.
template <typename T>
class CodeMemo {
  public:
    template <typename Make>
    const T& get(QByteArrayView code, const Make& make) {
        const std::string_view key(code.data(), size_t(code.size()));
        if (m_last && key == m_lastKey) {
            return *m_last;
        }
        auto seen = m_seen.find(key);
        if (seen == m_seen.end()) {
            seen = m_seen.emplace(std::string(key), make()).first;
        }
        m_lastKey.assign(key);
        m_last = &seen->second;
        return *m_last;
    }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, T, Hash, std::equal_to<>> m_seen;
    std::string m_lastKey;
    const T* m_last = nullptr;
};

// A title cache as the report rows read it: a code the cache does not hold has no title, so
// the row is still written, with Null there.
class TitleLookup {
  public:
    explicit TitleLookup(const Collection<QString>& cache) : m_cache(cache) {}
    // The title as UTF-8, or null for none.
    const QByteArray* operator()(QByteArrayView code);
    // The title of the code in a source cell; null for none or a Null code.
    const QByteArray* operator()(const db::RowWalk& walk, int column);

  private:
    const Collection<QString>& m_cache;
    CodeMemo<std::optional<QByteArray>> m_seen;
    QByteArray m_buffer;
};

// An area's texts from the geography cache as the reports write them. An area the cache does
// not know (or an empty cache) reads as "No title" without a population.
struct AreaTexts {
    QByteArray title1;
    QByteArray title3;
    QByteArray population;  // "Not Available" for an empty one
};

class AreaLookup {
  public:
    const AreaTexts& operator()(QByteArrayView geoId);

  private:
    CodeMemo<AreaTexts> m_seen;
};
