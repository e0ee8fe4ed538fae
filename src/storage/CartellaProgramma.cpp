#include "CartellaProgramma.h"

#include "Testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

struct Cartelle {
    QString programma;  // where the data lives
    QString eseguibile; // where the executable lies
    QString condivisa;  // <prefix>/share/geodario of an installed program, else empty
};

Cartelle& cartelle() {
    static Cartelle c;
    return c;
}

QString conSeparatore(const QString& c) {
    QString n = QDir::toNativeSeparators(QDir::cleanPath(c));
    if (!n.endsWith(QDir::separator()))
        n += QDir::separator();
    return n;
}

// The share folder that the install rules put beside the executable's bin folder, if there is one.
QString cartellaCondivisa(const QString& cartellaEseguibile) {
    const QString bin = QDir::cleanPath(QDir(cartellaEseguibile).absolutePath());
    if (QFileInfo(bin).fileName() != QLatin1String("bin"))
        return {};
    const QString share = QDir::cleanPath(bin + QStringLiteral("/../share/geodario"));
    return QFileInfo(share).isDir() ? share : QString();
}

// Anything at the path, a link included even when it leads nowhere, counts as there.
bool presente(const QString& percorso) {
    const QFileInfo f(percorso);
    return f.exists() || f.isSymLink();
}

// The data folder holds a collection's private details (values, finding places): for its owner only.
bool creaCartellaDati(const QString& cartella) {
    if (QFileInfo(cartella).isDir())
        return true;
    const QFileInfo f(cartella);
    return QDir().mkpath(f.absolutePath()) &&
           QDir().mkdir(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Gives the data folder the installation's password store with the initial password; a store already
// there, whatever it holds, is the user's and stays.
void copiaArchivioPassword(const QString& condivisa, const QString& programma) {
    const QString nome = QStringLiteral("unins000.dll");
    const QString destinazione = programma + nome;
    if (presente(destinazione))
        return;
    QFile origine(condivisa + QDir::separator() + nome);
    if (!origine.open(QIODevice::ReadOnly))
        return; // no store: the login finds no password, as for a program folder without one
    const QByteArray dati = origine.readAll();
    QSaveFile f(destinazione);
    if (f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size())
        f.commit();
}

} // namespace

QString IdApplicazione() {
    return QStringLiteral(GEODARIO_APP_ID);
}

QString CartellaProgramma() {
    return cartelle().programma;
}

void ImpostaCartellaProgramma(const QString& c) {
    cartelle() = {conSeparatore(c), conSeparatore(c), QString()};
}

QString ScegliCartellaProgramma(const QString& cartellaEseguibile, const QString& cartellaDati) {
    const QString condivisa = cartellaCondivisa(cartellaEseguibile);
    if (condivisa.isEmpty()) {
        ImpostaCartellaProgramma(cartellaEseguibile);
        return CartellaProgramma();
    }
    cartelle() = {conSeparatore(cartellaDati), conSeparatore(cartellaEseguibile), condivisa};
    // A folder that cannot be made leaves the program without a store: the login then refuses every
    // password, and nothing is written anywhere else.
    if (creaCartellaDati(cartellaDati))
        copiaArchivioPassword(condivisa, CartellaProgramma());
    return CartellaProgramma();
}

QString CartellaDatiUtente() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + u'/' + IdApplicazione();
}

bool ProgrammaInstallato() {
    return !cartelle().condivisa.isEmpty();
}

QString FileDelProgramma(const QString& nome) {
    const QString accanto = cartelle().eseguibile + nome;
    if (!ProgrammaInstallato() || QFileInfo::exists(accanto))
        return accanto;
    const QString installato = conSeparatore(cartelle().condivisa) + nome;
    return QFileInfo::exists(installato) ? installato : accanto;
}

QString CartellaFoto() {
    return CartellaProgramma() + QStringLiteral("Foto_Minerali");
}

QString PercorsoFoto(const QString& nomeCatalogo, const QString& numeroScheda, SlotFoto slot) {
    return CartellaFoto() + QDir::separator() + Testo::taglia(nomeCatalogo) +
           (slot == SlotFoto::A ? QStringLiteral("_Foto_A_") : QStringLiteral("_Foto_B_")) +
           Testo::taglia(numeroScheda) + QStringLiteral(".jpg");
}
