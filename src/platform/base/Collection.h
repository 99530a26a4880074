#pragma once

#include <QHash>
#include <QSharedData>
#include <QString>
#include <utility>
#include <vector>

#include "platform/base/AppError.h"

// String-keyed collection: entries keep their insertion order, keys compare without regard
// to letter case, a duplicate key raises 457 and a missing key raises 5. Positions count
// from 1. Entries may also be added without a key. A copy shares the entries until either
// side changes them, so a copy taken on one thread may be read on another.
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
            if (d->index.contains(folded)) {
                throw AppError(err::DuplicateKey);
            }
            d->index.insert(folded, d->entries.size());
        }
        d->entries.push_back(Entry{key, std::move(item)});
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

    bool contains(const QString& key) const { return d->index.contains(fold(key)); }

    const T& item(const QString& key) const { return d->entries[position(key)].item; }
    T& item(const QString& key) { return d->entries[position(key)].item; }

    // 1-based, as the callers count.
    const T& item(qsizetype index) const { return d->entries[checked(index)].item; }
    T& item(qsizetype index) { return d->entries[checked(index)].item; }

    // The item under key, or fallback when the key is absent: the common lookup without a throw.
    T value(const QString& key, const T& fallback = T()) const {
        const auto it = d->index.constFind(fold(key));
        return it == d->index.cend() ? fallback : d->entries[*it].item;
    }

    void remove(const QString& key) {
        const size_t at = position(key);
        d->entries.erase(d->entries.begin() + static_cast<std::ptrdiff_t>(at));
        reindex();
    }
    void remove(qsizetype index) {
        d->entries.erase(d->entries.begin() + static_cast<std::ptrdiff_t>(checked(index)));
        reindex();
    }

    void clear() {
        d->entries.clear();
        d->index.clear();
    }

    qsizetype count() const { return static_cast<qsizetype>(d->entries.size()); }
    bool isEmpty() const { return d->entries.empty(); }

    auto begin() const { return d->entries.cbegin(); }
    auto end() const { return d->entries.cend(); }

  private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    size_t position(const QString& key) const {
        const auto it = d->index.constFind(fold(key));
        if (it == d->index.cend()) {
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
        d->index.clear();
        for (size_t i = 0; i < d->entries.size(); ++i) {
            if (!d->entries[i].key.isEmpty()) {
                d->index.insert(fold(d->entries[i].key), i);
            }
        }
    }

    struct Data : QSharedData {
        std::vector<Entry> entries;
        QHash<QString, size_t> index;
    };
    // Non-const access copies entries still shared with another collection.
    QSharedDataPointer<Data> d{new Data};
};
