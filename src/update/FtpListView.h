#pragma once

#include <QHash>
#include <QIcon>
#include <QTreeWidget>

namespace ftp {
struct Listing;
}

// The FTP window's listing of the remote folder: the up entry, the folders, then links and
// files in the server's order, each with a tick box. A row's icon key tells its kind ("Cdup",
// "FolderClose", "Link", "FolderLink", "File", "TextFile" ...), its data of Qt::UserRole the
// remote path of a file or the target of a link. Folders can't be ticked; ticking a file
// selects it. Renaming lets the user type but always keeps the name.
class FtpListView : public QTreeWidget {
    Q_OBJECT
  public:
    explicit FtpListView(QWidget* parent = nullptr);

    // Fills the list from a listing of `directory`; lines the parser could not read are shown
    // instead of the entries.
    void showListing(const ftp::Listing& listing, const QString& directory);
    static QString iconKey(const QTreeWidgetItem* row);
    // The remote path of a file row, the target of a link row.
    static QString remotePath(const QTreeWidgetItem* row);
    // Gives the link row of that name (the list may have changed since) the icon of `key`.
    void setLinkIcon(const QString& rowText, const QString& key);

    // The rows ticked, the up entry too: the count the status line gives.
    int selectedFileCount() const;
    // The ticked files below the up entry and their bytes as listed.
    int tickedFiles(qint64& bytes) const;
    // Unticks a row for the program: its selection stays as it is.
    void untick(QTreeWidgetItem* row);

    // The current row when it is selected, else null.
    QTreeWidgetItem* selectedCurrent() const;
    // Edits the selected row's name; the edit is refused when it ends.
    void renameSelected();

  signals:
    // Enter or a double-click on a row.
    void openRequested();
    // The user ticked or unticked a file; `folderRefused` when it was a folder, left unticked.
    void ticksChanged(bool folderRefused);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTreeWidgetItem* makeRow(const QString& text, const QString& icon, const QString& size,
                             const QString& date) const;
    void rowChanged(QTreeWidgetItem* row, int column);
    void itemCheckChanged(QTreeWidgetItem* row);

    QHash<QString, QIcon> m_imgSmallIcon;
    QString m_renamingText;
    QTreeWidgetItem* m_renaming = nullptr;
};
