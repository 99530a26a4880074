#pragma once

#include <sqlite3.h>

#include <atomic>

// Counts the waits of the engine's connections opened while it exists: a connection that finds
// a lock taken and retries sleeps before each retry. "It did not wait" is then a count of none,
// not a time. Such connections keep working after the scope; they are no longer counted.
class SqliteWaits {
  public:
    SqliteWaits() {
        Counting& c = counting();
        c.waits = 0;
        c.on = true;
        sqlite3_vfs_register(&c.vfs, 1);
    }
    ~SqliteWaits() {
        Counting& c = counting();
        c.on = false;
        sqlite3_vfs_register(c.base, 1);
    }
    SqliteWaits(const SqliteWaits&) = delete;
    SqliteWaits& operator=(const SqliteWaits&) = delete;

    int count() const { return counting().waits.load(); }

  private:
    // The default file layer with its sleep counted; registered once, so the connections
    // opened through it outlive any scope.
    struct Counting {
        Counting() {
            vfs.zName = "counting-waits";
            vfs.xSleep = [](sqlite3_vfs*, int microseconds) {
                Counting& c = counting();
                if (c.on) {
                    ++c.waits;
                }
                return c.base->xSleep(c.base, microseconds);
            };
        }
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *base;  // the base's own methods and data, called as it
        std::atomic<int> waits{0};
        std::atomic<bool> on{false};
    };
    static Counting& counting() {
        static Counting c;
        return c;
    }
};
