#pragma once

#include "Scheda.h"

#include <QFile>
#include <QString>

#include <exception>
#include <functional>
#include <vector>

// The archive access error: every failing archive operation throws it, the user action catches it.
class EArchivio : public std::exception {
public:
    const char* what() const noexcept override { return "archive access error"; }
};

// The text of the archive access error.
QString MessaggioErroreArchivio();

// An archive file of TScheda records, opened for one user action and closed at its end.
//
// Several copies of the program may append to one archive at the same time (two computers on a shared
// folder). Every write holds an advisory lock on the file while it counts the records and writes, so an
// append always lands on the first free whole-record slot of the file as it is at that moment, and a
// failed append cuts the file back to its whole records. Readers take no lock.
class TArchivio {
public:
    TArchivio() = default;
    ~TArchivio();
    TArchivio(const TArchivio&) = delete;
    TArchivio& operator=(const TArchivio&) = delete;

    void ApriOCrea(const QString& percorso);
    qint64 NumeroSchede() const;
    void Posiziona(qint64 k);
    void Leggi(TScheda& s);
    // Reads the next record without copying it: the reference stays valid until the next call on the
    // archive. For scans of the whole archive.
    const TScheda& LeggiVista();
    // For a scan that needs only some fields: from here on LeggiVista gives those fields as stored and
    // the others empty or as stored, and takes the fields straight from the file mapped into memory
    // instead of copying whole records, which is most of what a scan of a large archive costs. Should
    // another program shorten the file under the scan, the scan fails with the archive error. An empty
    // list goes back to whole records.
    void LeggiSoloCampi(const std::vector<Campo>& campi);
    // Record k whole, whatever the scan reads, without moving the scan's position.
    void LeggiIntera(qint64 k, TScheda& s);
    // At a position inside the archive: overwrites that record. At the end (Posiziona(NumeroSchede())):
    // appends, after whatever other programs appended since the archive was opened; the position and
    // NumeroSchede then say where the card really landed.
    void Scrivi(const TScheda& s);
    // Appends the card at the end of the file as it is now; returns its 1-based card number.
    qint64 Accoda(const TScheda& s);
    // Appends `quante` cards as one unit, holding the lock throughout: `scheda(i)` gives card i, and
    // `poi(primo)` (may be empty) runs after the last write, still under the lock, with the 1-based number
    // of the first card. If anything throws (a write, `scheda`, `poi`), the file is cut back to its length
    // before the first card and the exception goes on. Returns the first card's number.
    qint64 AccodaTutte(qint64 quante, const std::function<const TScheda&(qint64)>& scheda,
                       const std::function<void(qint64)>& poi = {});
    qint64 Posizione() const { return posizione; }
    bool FineArchivio() const { return posizione >= numero; }
    void Chiudi();

private:
    void verificaAperto() const;
    void svuotaLettura();
    void accoda(const TScheda& s); // with the lock held
    qint64 lunghezzaFile() const;

    QFile file;
    qint64 numero = 0; // whole records; a trailing partial record is never counted
    qint64 posizione = 0;

    // Read-ahead: scans of the whole archive read large blocks instead of one record per call.
    std::vector<TScheda> blocco;
    qint64 primoInBlocco = 0;
    qint64 schedeInBlocco = 0;

    // The scan of some fields: a window of the file mapped read-only, and the fields taken from it.
    bool riempiDaMappa(qint64 n);
    void liberaMappa();
    std::vector<Campo> soloCampi;
    void* mappa = nullptr;
    std::size_t lunghezzaMappa = 0;
    const char* primaSchedaMappata = nullptr; // record primoMappato in the window
    qint64 primoMappato = 0;
    qint64 schedeMappate = 0;
    bool mappaImpossibile = false; // the file cannot be mapped: whole records are read instead
};
