#pragma once

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "platform/base/AppError.h"

// String-keyed collection: entries keep their insertion order, keys compare without regard
// to letter case, a duplicate key raises 457 and a missing key raises 5. Positions count
// from 1. Entries may also be added without a key.
template <typename T>
class Collection {
  public:
    struct Entry {
        QString key;  // as given; empty when added without a key
        T item;
    };

    void add(const QString& key, T item) {
        if (!key.isEmpty()) {
            const QString folded = fold(key);
            if (m_index.contains(folded)) {
                throw AppError(err::DuplicateKey);
            }
            m_index.insert(folded, m_entries.size());
        }
        m_entries.push_back(Entry{key, std::move(item)});
    }
    void add(T item) { add(QString(), std::move(item)); }

    // add() that keeps the first entry under a key, as the loaders want.
    bool tryAdd(const QString& key, T item) {
        if (contains(key)) {
            return false;
        }
        add(key, std::move(item));
        return true;
    }

    bool contains(const QString& key) const { return m_index.contains(fold(key)); }

    const T& item(const QString& key) const { return m_entries[position(key)].item; }
    T& item(const QString& key) { return m_entries[position(key)].item; }

    // 1-based, as the callers count.
    const T& item(qsizetype index) const { return m_entries[checked(index)].item; }
    T& item(qsizetype index) { return m_entries[checked(index)].item; }

    // The item under key, or fallback when the key is absent: the common lookup without a throw.
    T value(const QString& key, const T& fallback = T()) const {
        const auto it = m_index.constFind(fold(key));
        return it == m_index.cend() ? fallback : m_entries[*it].item;
    }

    void remove(const QString& key) {
        const size_t at = position(key);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        reindex();
    }
    void remove(qsizetype index) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(checked(index)));
        reindex();
    }

    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    qsizetype count() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

  private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    size_t position(const QString& key) const {
        const auto it = m_index.constFind(fold(key));
        if (it == m_index.cend()) {
            throw AppError(err::InvalidArgument);
        }
        return *it;
    }

    size_t checked(qsizetype index) const {
        if (index < 1 || index > count()) {
            throw AppError(err::SubscriptOutOfRange);
        }
        return static_cast<size_t>(index - 1);
    }

    void reindex() {
        m_index.clear();
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].key.isEmpty()) {
                m_index.insert(fold(m_entries[i].key), i);
            }
        }
    }

    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_index;
};
