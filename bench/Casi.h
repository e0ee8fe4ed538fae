#pragma once

// The cases of the benchmark, each through the code the windows use. Each prints its lines with
// stampaRiga.

#include "Banco.h"

// The entry of a child process started by a case: bench_geodario --figlio <what> ...
int eseguiFiglio(int argc, char** argv);

void casiRicerca(const Contesto& c);      // search, for-sale list, double-click scan, find step
void casoEsportazione(const Contesto& c); // export window: grid filled, file written
void casoNavigazione(const Contesto& c);  // first, last, next, previous in the record editor
void casiFoto(const Contesto& c);         // a card with two large photos shown and saved; a slide-show step
void casoAvvio(const Contesto& c);        // start-up to the login window, beside a minimal window
void casoEtichette(const Contesto& c);    // specimen labels of 10,000 cards to a PDF: time and peak memory
void casoBackup(const Contesto& c);       // the program folder with 2,000 photos backed up to a ZIP
void casoImportazione(const Contesto& c); // the catalogue as CSV read, checked and imported in one unit
void casoStampa(const Contesto& c);       // the list of every card printed to a PDF: time and peak memory

// The child run of the labels case: the labels of the first n cards to pdf; prints "<ms> <peak MB>".
int figlioEtichette(const QString& archivio, qint64 n, const QString& pdf);
// The child run of the printed-list case; prints "<ms> <peak MB after the search> <peak MB> <lines> <pages>".
int figlioStampa(const QString& archivio, const QString& pdf);
