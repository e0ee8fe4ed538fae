#pragma once

#include <QString>

// The application's reverse-DNS name: desktop entry, metainfo, icon and the installed program's data folder.
QString IdApplicazione();

// The program folder, with its trailing separator: every data file lives there.
QString CartellaProgramma();
// Makes one folder the program folder, as for a program run from its own folder; tests point it at a
// temporary folder.
void ImpostaCartellaProgramma(const QString& cartella);

// Decides the program folder once at start, from the folder of the executable. A program run from its own
// folder (every build, every copy on a USB stick) keeps its data there, written or not. An installed
// program (its executable in <prefix>/bin beside <prefix>/share/geodario) keeps it in cartellaDati, which
// is created on first start and given the installation's password store when it has none. Returns the
// program folder.
QString ScegliCartellaProgramma(const QString& cartellaEseguibile, const QString& cartellaDati);
// The user's data folder of the installed program: the XDG data location for the application id.
QString CartellaDatiUtente();
// True when the program folder is the user's data folder of an installed program.
bool ProgrammaInstallato();
// A file delivered with the program (the help document): beside the executable, else in the installed
// share folder; the path beside the executable when it is in neither.
QString FileDelProgramma(const QString& nome);

enum class SlotFoto { A, B };

// Photo file of a card: <program folder>Foto_Minerali/<name>_Foto_A_<n>.jpg (or _B_).
QString CartellaFoto();
QString PercorsoFoto(const QString& nomeCatalogo, const QString& numeroScheda, SlotFoto slot);
