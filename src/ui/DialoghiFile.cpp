/*
 * Wraps QFileDialog for opening a file, saving a file and choosing a folder, all through esegui. A
 * process-wide test state can replace the dialog. Once Test::attiva has been called, each request
 * is recorded and answered from a queue of scripted paths, and the test reads the requests back
 * with richieste. Nothing in this file sets the active flag back to false; azzera empties only the
 * queue and the records.
 */
#include "DialoghiFile.h"

#include <QFileDialog>
#include <QFileInfo>

namespace DialoghiFile {
namespace {

// attivo switches to scripted answers; percorsi is the queue of answers, consumed from the front;
// richieste holds every Opzioni received, in order.
struct StatoTest {
    bool attivo = false;
    QList<QString> percorsi;
    QList<Opzioni> richieste;
};
StatoTest& stato() {
    // A function-local static: one shared state, created on first use.
    static StatoTest s;
    return s;
}

QString esegui(QWidget* parent, const Opzioni& o, QFileDialog::AcceptMode modo, bool soloCartelle = false) {
    auto& s = stato();
    if (s.attivo) {
        s.richieste.append(o);
        // No dialog is shown. The next queued path is the answer, an empty queued text plays a
        // cancel, and an exhausted queue answers like a cancel too.
        return s.percorsi.isEmpty() ? QString() : s.percorsi.takeFirst();
    }
    QFileDialog d(parent, o.titolo, o.cartella, o.filtro);
    d.setAcceptMode(modo);
    // A folder request asks for a directory, an open request asks for an existing file, and a save
    // request accepts any name, including a new one.
    d.setFileMode(soloCartelle                      ? QFileDialog::Directory
                  : modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    if (soloCartelle)
        d.setOption(QFileDialog::ShowDirsOnly);
    d.setDefaultSuffix(o.estensione);
    if (!o.nomeProposto.isEmpty())
        d.selectFile(o.nomeProposto);
    if (!o.chiediSovrascrittura)
        d.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog and an accepted one with no selection both give an empty text, which
    // callers treat as a cancel.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

} // namespace

QString apri(QWidget* parent, const Opzioni& o) {
    return esegui(parent, o, QFileDialog::AcceptOpen);
}
QString salva(QWidget* parent, const Opzioni& o) {
    return esegui(parent, o, QFileDialog::AcceptSave);
}
QString cartella(QWidget* parent, const Opzioni& o) {
    return esegui(parent, o, QFileDialog::AcceptOpen, true);
}

namespace Test {
void attiva() {
    stato().attivo = true;
}
void accoda(const QString& percorso) {
    stato().percorsi.append(percorso);
}
QList<Opzioni> richieste() {
    // Hands back the records and leaves an empty list behind. Two calls in a row therefore give
    // the requests made between them, and then nothing.
    return std::exchange(stato().richieste, {});
}
int percorsiNonUsati() {
    // Lets a test check that every scripted answer was consumed.
    return int(stato().percorsi.size());
}
void azzera() {
    stato().percorsi.clear();
    stato().richieste.clear();
}
} // namespace Test

} // namespace DialoghiFile
