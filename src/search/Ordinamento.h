#pragma once

#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <vector>

// The one order of the result lists: UTF-16 code units after folding a-z to A-Z, nothing else, and lines
// that compare equal in the order they came (file order).

// The sort keys of many lines in one buffer: each key is the folded units of its line as bytes that
// compare as the units do, so that lines are sorted by comparing bytes, eight at a time.
class TChiaviElenco {
public:
    void riserva(std::size_t righe, std::size_t byte);
    // The key of the next line. Pieces given in turn make one key, as if they were one text.
    void aggiungi(QStringView testo);
    void aggiungiPezzo(QStringView pezzo);
    void chiudiChiave();
    // A key given as its bytes, for keys made elsewhere that already compare as their bytes do.
    void aggiungiByte(const unsigned char* dati, std::size_t n);
    std::size_t size() const { return inizio.size(); }
    // The positions of the lines in ascending key order: result[k] is the line that goes k-th.
    std::vector<qsizetype> ordine();

private:
    std::vector<unsigned char> byte;
    std::vector<std::size_t> inizio, lunghezza;
    std::size_t aperta = 0; // where the key being built starts
};

// The positions of the lines in list order.
std::vector<qsizetype> ordineRighe(const QStringList& righe);
