#!/usr/bin/env python3
"""Writes the seed archives of the archive fuzz target into corpus/archivio.

The records are laid out here from the stored format alone (28 length-prefixed Windows-1252 fields,
3646 bytes a record, no header), not by the program's own writer, so a fault in the writer cannot hide
in the seeds. Run it again after changing the cards below and commit the files it writes.
"""

import os
import sys

# Field name and width in bytes; each field is a length byte followed by its width.
CAMPI = [
    ("Titolo", 120), ("Tipologia", 50), ("Editore", 250), ("Serie", 120), ("Descrizione", 250),
    ("Anno", 4), ("Valore", 12), ("Dimensioni", 50), ("Carta", 120), ("Rarita", 50),
    ("Mittente", 50), ("IndirizzoMit", 120), ("Destinatario", 50), ("IndirizzoDes", 120),
    ("Testo", 250), ("Data", 50), ("Francobollo", 50), ("Timbro", 50), ("Stato", 50),
    ("Luogo", 50), ("Note", 250), ("InVendita", 2), ("File01", 250), ("File02", 250),
    ("File03", 250), ("Desc01", 250), ("Desc02", 250), ("Desc03", 250),
]
DIMENSIONE = sum(w + 1 for _, w in CAMPI)
assert DIMENSIONE == 3646 and len(CAMPI) == 28


def offset(nome):
    o = 0
    for n, w in CAMPI:
        if n == nome:
            return o
        o += w + 1
    raise KeyError(nome)


def scheda(valori, riempimento=b"\0", lunghezze=None):
    """One record. valori maps a field name to its text (str, encoded as Windows-1252) or raw bytes;
    riempimento fills the bytes behind each text, which readers must ignore; lunghezze overrides the
    stored length byte of a field (a length above the width must read as the width)."""
    out = bytearray()
    for nome, larghezza in CAMPI:
        v = valori.get(nome, b"")
        dati = v if isinstance(v, bytes) else v.encode("cp1252")
        dati = dati[:larghezza]
        lunghezza = (lunghezze or {}).get(nome, len(dati))
        resto = (riempimento * larghezza)[: larghezza - len(dati)]
        out += bytes([lunghezza]) + dati + resto
    assert len(out) == DIMENSIONE
    return bytes(out)


SI = b"S\xec"  # "Sì", the only stored form of a card for sale
NO = b"No"

QUARZO = {
    "Titolo": "Quarzo ametista", "Tipologia": "Silicati", "Editore": "Località Brosso, Val Chiusella (TO)",
    "Serie": "45°29'N 7°48'E", "Descrizione": "Calcite, pirite, ematite", "Anno": "1998",
    "Valore": "1234,50", "Dimensioni": "8 x 6 x 4 cm", "Carta": "Strunz 4.DA.05",
    "Rarita": "Comune", "Mittente": "SiO2", "IndirizzoMit": "Prismi esagonali terminati",
    "Destinatario": "Gneiss", "IndirizzoDes": "Trigonale", "Testo": "Nessuno; lavato con acqua",
    "Data": "Viola", "Francobollo": "120 g", "Timbro": "7", "Stato": "Ottimo",
    "Luogo": "Vetrina 2, ripiano 3", "Note": "Acquistato alla borsa di Sainte-Marie-aux-Mines – «raro» €",
    "InVendita": SI, "File01": "certificato quarzo.pdf", "File02": "analisi XRD ametista.txt",
    "File03": "étichetta originale.jpg", "Desc01": "Certificato d'autenticità",
    "Desc02": "Analisi di diffrazione", "Desc03": "Etichetta del venditore",
}

CALCITE = {
    "Titolo": "  calcite \t", "Tipologia": "CARBONATI", "Editore": "Cava di Carrara, Massa-Carrara",
    "Anno": "2003", "Valore": "0,00", "Rarita": "Comunissima", "Mittente": "CaCO3",
    "IndirizzoDes": "Trigonale", "Data": "Bianco", "Timbro": "3", "InVendita": NO,
    "Note": "\x01senza etichetta\x1f", "File01": "calcite.odt", "Desc01": "Scheda di campo",
}

# Every field at its full width, with the Windows-1252 bytes 0x80-0x9F (five of them unassigned).
PIENA = {nome: bytes((0x41 + (i + k) % 26) if k % 7 else 0x80 + (i + k) % 32 for k in range(w))
         for i, (nome, w) in enumerate(CAMPI)}
PIENA["InVendita"] = b" \xec"

# A card saved by another program: blanks around the flag, an empty locality, accents in upper case.
FLUORITE = {
    "Titolo": "FLUORITE", "Tipologia": "Alogenuri", "Anno": "19", "Valore": "-12,345",
    "Rarita": "Rarità: alta", "Data": "Verde ÈÀÙ", "Stato": "Da pulire", "InVendita": b" S",
    "File02": "../fuori/cartella.pdf", "Desc02": "Allegato con percorso", "File03": "/tmp/assoluto",
}

VUOTA = {}


def scrivi(cartella, nome, dati):
    with open(os.path.join(cartella, nome), "wb") as f:
        f.write(dati)


def main():
    cartella = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "archivio")
    os.makedirs(cartella, exist_ok=True)
    quarzo, calcite = scheda(QUARZO), scheda(CALCITE, riempimento=b"\xff")
    piena, fluorite = scheda(PIENA), scheda(FLUORITE, riempimento=b"x ")
    scrivi(cartella, "collezione", quarzo + calcite + fluorite + scheda(VUOTA) + piena)
    # The same card twice and one alike but for the bytes behind its texts: equal list lines.
    scrivi(cartella, "doppioni", quarzo + quarzo + scheda(QUARZO, riempimento=b"\xa0") + calcite)
    # Two whole records and a third cut short inside its attachment names.
    scrivi(cartella, "coda_parziale", quarzo + fluorite + piena[: offset("File02") + 40])
    # Length bytes above the width read as the width; 255 everywhere.
    scrivi(cartella, "lunghezze_oltre", scheda(PIENA, lunghezze={n: 255 for n, _ in CAMPI}) + calcite)
    scrivi(cartella, "in_vendita", b"".join(scheda(dict(QUARZO, InVendita=f)) for f in (SI, NO, b"", b"no", b"Si")))


if __name__ == "__main__":
    main()
