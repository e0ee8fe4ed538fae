// An archive file of any content: counted, read to its end, listed and searched as the result windows do,
// overwritten and appended to.
#include "Fuzz.h"

#include "search/Elenco.h"
#include "search/ElencoCompatto.h"
#include "storage/Archivio.h"
#include "storage/Testo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace {

const QString& percorso() {
    // In memory where the system offers it: the target is about the reader, not the disk.
    static const QString p =
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/geodario-fuzz-%1.ima").arg(QCoreApplication::applicationPid());
    // Registered after p exists, so it runs before p goes; a run that ends normally leaves nothing behind.
    static const bool pulizia = std::atexit([] { QFile::remove(percorso()); }) == 0;
    Q_UNUSED(pulizia);
    return p;
}

// A card is found by a filter on any of its filled fields, typed with other A-Z case, and by all of
// them at once.
void verificaRicerca(const TScheda& s) {
    QList<FiltroRicerca> tutti;
    for (int i = 0; i < NumeroCampiTesto; ++i) {
        const QString t = s.testo(campo(i));
        if (t.isEmpty())
            continue;
        QString altroCaso = t;
        for (QChar& c : altroCaso)
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
                c = QChar(c.unicode() ^ 0x20);
        FUZZ_VERIFICA(TRicerca({{campo(i), altroCaso}}).corrisponde(s));
        tutti.push_back({campo(i), t});
    }
    const TRicerca ricerca(tutti);
    FUZZ_VERIFICA(ricerca.filtriCompilati() == tutti.size());
    FUZZ_VERIFICA(ricerca.corrisponde(s));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    {
        QFile f(percorso());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(dati), qint64(n));
    }
    const qint64 schede = qint64(n) / DimensioneScheda;
    try {
        TArchivio a;
        a.ApriOCrea(percorso());
        FUZZ_VERIFICA(a.NumeroSchede() == schede);
        TScheda s, prima;
        QStringList righe;
        qint64 inVendita = 0;
        while (!a.FineArchivio()) {
            a.Leggi(s);
            if (a.Posizione() == 1)
                prima = s;
            righe << subRigaElenco(s);
            FUZZ_VERIFICA(!righe.back().isEmpty());
            inVendita += eInVendita(s);
            verificaRicerca(s);
        }
        FUZZ_VERIFICA(a.Posizione() == schede);
        bool oltre = false;
        try {
            a.Leggi(s);
        } catch (const EArchivio&) {
            oltre = true;
        }
        FUZZ_VERIFICA(oltre);

        // The scans of the search and for-sale windows see the same cards as the reads one by one.
        RigheElenco tutte, vendita;
        a.Posiziona(0);
        raccogliRighe(
            a, [](const TScheda&) { return true; }, tutte);
        FUZZ_VERIFICA(tutte.righe == righe);
        // Each line carries the record that made it, in file order.
        for (qsizetype i = 0; i < tutte.size(); ++i)
            FUZZ_VERIFICA(tutte.record[i] == i);
        a.Posiziona(0);
        raccogliRighe(a, eInVendita, vendita);
        FUZZ_VERIFICA(vendita.size() == inVendita);
        if (schede > 0) {
            // A double-click on the first card's line finds that card among the cards with that line.
            const QString cercata = Testo::taglia(righe.front());
            const auto uguali = std::count_if(righe.cbegin(), righe.cend(),
                                              [&](const QString& r) { return Testo::taglia(r) == cercata; });
            bool trovata = false;
            qsizetype consegnate = 0;
            a.Posiziona(0);
            schedeConRiga(a, righe.front(), [&](const TScheda& r, qint64 numero) {
                FUZZ_VERIFICA(Testo::taglia(subRigaElenco(r)) == cercata);
                trovata = trovata || (numero == 1 && r.byte == prima.byte);
                ++consegnate;
            });
            FUZZ_VERIFICA(trovata && consegnate == uguali);
            // The first card's name as a filter over the whole archive, the find step over the sorted list.
            const TRicerca nome({{Campo::Titolo, prima.testo(Campo::Titolo)}});
            a.Posiziona(0);
            RigheElenco trovate;
            raccogliRighe(
                a, [&](const TScheda& r) { return nome.corrisponde(r); }, trovate);
            FUZZ_VERIFICA(!trovate.isEmpty() && trovate.size() <= righe.size());
            // The same filter over a mapped scan of only the fields it and the line read, into the
            // compact list: the same lines with the same records, the same order, the same find step.
            a.Posiziona(0);
            TElencoCompatto compatte;
            raccogliElenco(
                a, [&](const TScheda& r) { return nome.corrisponde(r); }, compatte, nome.campiLetti());
            a.LeggiSoloCampi({});
            FUZZ_VERIFICA(compatte.righe() == trovate.righe && compatte.tuttiRecord() == trovate.record);
            compatte.ordina();
            ordinaElenco(trovate);
            FUZZ_VERIFICA(compatte.righe() == trovate.righe && compatte.tuttiRecord() == trovate.record);
            for (const QString& t : {prima.testo(Campo::Titolo).right(4), QStringLiteral("  gruppo: ")}) {
                QString u1, u2;
                FUZZ_VERIFICA(compatte.trova(-1, t, u1) == subTrovaInElenco(trovate.righe, -1, t, u2));
            }
            ordinaElenco(righe);
            QString ultimo;
            const QString termine = prima.testo(Campo::Titolo).left(3);
            const int riga = subTrovaInElenco(righe, -1, termine, ultimo);
            FUZZ_VERIFICA(riga >= 0 && riga < righe.size());
            FUZZ_VERIFICA(subTrovaInElenco(righe, riga, termine, ultimo) >= 0);
        }

        if (schede > 0) {
            a.Posiziona(schede - 1);
            a.Scrivi(s);
        }
        // An append lands on the first whole-record slot, over any partial trailing record.
        FUZZ_VERIFICA(a.Accoda(s) == schede + 1);
        a.Chiudi();
    } catch (const EArchivio&) {
        FUZZ_VERIFICA(false);
    }
    FUZZ_VERIFICA(QFile(percorso()).size() == (schede + 1) * DimensioneScheda);
    return 0;
}
