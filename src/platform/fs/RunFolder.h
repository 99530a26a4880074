#pragma once

#include <QString>
#include <memory>

// A folder of this running process: "<prefix>XXXXXX" under a base folder, holding a lock file
// that the process keeps locked while it runs. The lock ends with the process however it ends,
// so a later start can tell which folders a crash or kill left behind, and two processes
// sharing a base never share a folder.
namespace fs {

class RunFolder {
  public:
    explicit RunFolder(QString prefix);
    // Removes the folders this object made.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // The base for the next folder; empty: the system's temporary folder. The folder made under
    // an earlier base stays until the end, as files there may still be read.
    void setBase(const QString& hostFolder);
    // The folder, made on first use and again when someone removed it. Throws AppError (75)
    // when it cannot be made.
    QString folder();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Removes the folders "<prefix>*" under `base` whose process no longer runs (their lock is
// free); folders of running processes, links, other users' folders and anything else under
// `base` are left alone. The number removed.
int removeEndedRunFolders(const QString& base, const QString& prefix);

}  // namespace fs
