#pragma once

#include <QFile>
#include <QString>

// A whole file written under a temporary name in the destination's folder and renamed over the
// destination when complete, so a reader never sees half a file and a failure leaves the old one.
//
// Unlike QSaveFile it never writes through a symbolic link found at the destination (one may have been
// planted in the program folder): the rename replaces the link itself with the new regular file, and the
// link's target is left untouched. As with QSaveFile, an existing destination that is read-only, or is a
// folder, is refused rather than silently replaced.
class TFileSicuro : public QFile {
    Q_OBJECT
public:
    explicit TFileSicuro(const QString& destinazione, QObject* parent = nullptr);
    ~TFileSicuro() override;

    // Only WriteOnly (with or without Text) is supported.
    bool open(OpenMode modo) override;
    // Flushes, syncs and renames over the destination; false (and nothing replaced) on any failure.
    bool commit();
    // Drops what was written; the destination stays as it was.
    void cancelWriting();

    QString destinazione() const { return finale; }

private:
    void scarta();

    QString finale;
    QString temporaneo;
};

// Opens an existing regular file for reading without blocking on a FIFO or a device: anything but a
// regular file is reported as unreadable. A symbolic link is not followed unless the caller says so (a
// file the user picked may well be one; a file of the program folder may have been planted).
enum class Collegamenti { NonSeguire, Segui };
bool ApriFileRegolare(QFile& file, const QString& percorso, Collegamenti c = Collegamenti::NonSeguire);
