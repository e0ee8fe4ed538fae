#include "Archivio.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 SchedePerBlocco = 256;

#ifndef _WIN32
// A window of the file mapped at a time when only some fields are read: large enough that mapping costs
// little, small enough that the pages it holds weigh little on the program's memory.
constexpr qint64 SchedePerMappa = (qint64(32) << 20) / DimensioneScheda;

// A mapped file that another program shortens makes a read beyond its new end raise SIGBUS. While the
// fields are copied out of a window, the handler turns such a fault inside that window into a failed
// copy; any other SIGBUS goes where it went before.
struct Protezione {
    sigjmp_buf salto;
    const char* da = nullptr;
    const char* a = nullptr;
    volatile std::sig_atomic_t attiva = 0;
};
thread_local Protezione protezione;
struct sigaction gestorePrecedente {};

void suSigbus(int segnale, siginfo_t* info, void* contesto) {
    Protezione& p = protezione;
    const char* dove = static_cast<const char*>(info->si_addr);
    if (p.attiva && dove >= p.da && dove < p.a) {
        p.attiva = 0;
        siglongjmp(p.salto, 1);
    }
    if ((gestorePrecedente.sa_flags & SA_SIGINFO) != 0 && gestorePrecedente.sa_sigaction != nullptr) {
        gestorePrecedente.sa_sigaction(segnale, info, contesto);
    } else if (gestorePrecedente.sa_handler != SIG_DFL && gestorePrecedente.sa_handler != SIG_IGN &&
               (gestorePrecedente.sa_flags & SA_SIGINFO) == 0) {
        gestorePrecedente.sa_handler(segnale);
    } else {
        // The default action: the faulting read runs again and ends the program, as it would have.
        ::signal(SIGBUS, SIG_DFL);
    }
}

void proteggiMappe() {
    static std::once_flag fatto;
    std::call_once(fatto, [] {
        struct sigaction sa {};
        sa.sa_sigaction = suSigbus;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER; // no mask to restore after the jump
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGBUS, &sa, &gestorePrecedente);
    });
}

// Copies the fields of n records from the window into destinazione; false if the file turned out shorter
// than the window. Nothing here needs cleaning up when a fault jumps out of the copy.
bool copiaCampi(const char* sorgente, TScheda* destinazione, qint64 n, const Campo* campi, std::size_t quanti,
                const char* inizioMappa, const char* fineMappa) {
    Protezione& p = protezione;
    p.da = inizioMappa;
    p.a = fineMappa;
    if (sigsetjmp(p.salto, 0) != 0)
        return false;
    p.attiva = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    for (qint64 i = 0; i < n; ++i) {
        const char* r = sorgente + i * DimensioneScheda;
        char* d = destinazione[i].byte.data();
        for (std::size_t k = 0; k < quanti; ++k) {
            const DefinizioneCampo& def = definizione(campi[k]);
            const unsigned char lunghezza = static_cast<unsigned char>(r[def.offset]);
            d[def.offset] = char(lunghezza);
            std::memcpy(d + def.offset + 1, r + def.offset + 1,
                        std::min<std::size_t>(lunghezza, std::size_t(def.larghezza)));
        }
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    p.attiva = 0;
    return true;
}
#endif

// The lock covers one byte far beyond any archive rather than the whole file: on Windows, and on the
// SMB servers Linux clients reach, byte-range locks are mandatory and would make readers of the records
// fail while a writer holds it.
constexpr qint64 ByteDelBlocco = qint64(1) << 62;

// How long a save waits for another writer (a copy of the program half-way through a save, a hung
// network share) before it fails with the archive access error.
constexpr std::chrono::milliseconds AttesaMassimaBlocco{5000};

// Tries to take the lock until it is granted or the wait above is over. `prova` returns 1 when taken,
// 0 when another holder has it, -1 on any other failure (errno set).
template <typename Prova> int attendiBlocco(Prova prova) {
    const auto limite = std::chrono::steady_clock::now() + AttesaMassimaBlocco;
    std::chrono::milliseconds pausa{2};
    for (;;) {
        const int r = prova();
        if (r != 0)
            return r;
        if (std::chrono::steady_clock::now() >= limite)
            return 0;
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds{100});
    }
}

// Exclusive advisory lock on an open archive for the lifetime of the object, waiting a bounded time
// for another writer to finish. A file system that offers no locks (some network shares) gets none: the
// program then behaves as it did before locks existed, rather than refusing every save.
class BloccoArchivio {
public:
    explicit BloccoArchivio(QFile& file) : fd(file.handle()) {
#ifdef _WIN32
        h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
        if (h == INVALID_HANDLE_VALUE)
            throw EArchivio();
        const int r = attendiBlocco([this] {
            OVERLAPPED ov{};
            ov.Offset = DWORD(ByteDelBlocco & 0xFFFFFFFF);
            ov.OffsetHigh = DWORD(ByteDelBlocco >> 32);
            if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov))
                return 1;
            const DWORD e = GetLastError();
            return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? 0 : -1;
        });
        if (r == 1)
            preso = true;
        else if (r == 0 ||
                 (GetLastError() != ERROR_NOT_SUPPORTED && GetLastError() != ERROR_INVALID_FUNCTION))
            throw EArchivio();
#else
        const auto occupato = [] { return errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK; };
#ifdef F_OFD_SETLK
        // Open-file-description locks: held by this open file alone, so closing another descriptor
        // of the same archive in this process (a second window reading it) does not drop it.
        int r = attendiBlocco([&] {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(ByteDelBlocco);
            fl.l_len = 1;
            int e;
            do
                e = ::fcntl(fd, F_OFD_SETLK, &fl);
            while (e != 0 && errno == EINTR);
            return e == 0 ? 1 : occupato() ? 0 : -1;
        });
        if (r == 1) {
            modo = Modo::Ofd;
            return;
        }
        if (r == 0)
            throw EArchivio();
        if (errno != EINVAL) { // EINVAL: a kernel without these locks; try flock below
            senzaBlocchi();
            return;
        }
#endif
        const int f = attendiBlocco([&] {
            int e;
            do
                e = ::flock(fd, LOCK_EX | LOCK_NB);
            while (e != 0 && errno == EINTR);
            return e == 0 ? 1 : occupato() ? 0 : -1;
        });
        if (f == 1)
            modo = Modo::Flock;
        else if (f == 0)
            throw EArchivio();
        else
            senzaBlocchi();
#endif
    }

    ~BloccoArchivio() {
#ifdef _WIN32
        if (preso) {
            OVERLAPPED ov{};
            ov.Offset = DWORD(ByteDelBlocco & 0xFFFFFFFF);
            ov.OffsetHigh = DWORD(ByteDelBlocco >> 32);
            UnlockFileEx(h, 0, 1, 0, &ov);
        }
#else
#ifdef F_OFD_SETLK
        if (modo == Modo::Ofd) {
            struct flock fl {};
            fl.l_type = F_UNLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(ByteDelBlocco);
            fl.l_len = 1;
            ::fcntl(fd, F_OFD_SETLK, &fl);
        }
#endif
        if (modo == Modo::Flock)
            ::flock(fd, LOCK_UN);
#endif
    }

    BloccoArchivio(const BloccoArchivio&) = delete;
    BloccoArchivio& operator=(const BloccoArchivio&) = delete;

private:
    int fd;
#ifdef _WIN32
    HANDLE h = INVALID_HANDLE_VALUE;
    bool preso = false;
#else
    enum class Modo { Nessuno, Ofd, Flock };
    Modo modo = Modo::Nessuno;

    void senzaBlocchi() {
        if (errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOTSUP && errno != EINVAL)
            throw EArchivio();
    }
#endif
};

} // namespace

QString MessaggioErroreArchivio() {
    return QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                          "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                          "installazione del programma.");
}

TArchivio::~TArchivio() {
    Chiudi();
}

void TArchivio::ApriOCrea(const QString& percorso) {
    Chiudi();
    file.setFileName(percorso);
    // Unbuffered: every write reaches the file at once, so a failure is seen where it happens.
    constexpr QIODevice::OpenMode modo = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (!file.open(modo | QIODevice::ExistingOnly)) {
        // Only a path with nothing under it is created, and never through a symbolic link: the
        // exclusive create refuses any name that exists, a dangling link included. An existing archive
        // that cannot be opened fails; it is never recreated (that would empty it). Another copy of the
        // program may create it after the first open failed (both saving the first card of a new
        // catalogue): the create then fails, and the archive is opened as that copy made it.
        if (QFileInfo(percorso).isSymLink() ||
            (!file.open(modo | QIODevice::NewOnly) && !file.open(modo | QIODevice::ExistingOnly)))
            throw EArchivio();
    }
    if (!QFileInfo(file).isFile()) {
        file.close();
        throw EArchivio();
    }
    numero = lunghezzaFile() / DimensioneScheda;
    posizione = 0;
    svuotaLettura();
}

qint64 TArchivio::lunghezzaFile() const {
#ifdef _WIN32
    const qint64 n = file.size();
#else
    // QFile::size() reports a failure as length 0, which would make an append overwrite record 0.
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0)
        throw EArchivio();
    const qint64 n = st.st_size;
#endif
    if (n < 0)
        throw EArchivio();
    return n;
}

void TArchivio::verificaAperto() const {
    if (!file.isOpen())
        throw EArchivio();
}

qint64 TArchivio::NumeroSchede() const {
    verificaAperto();
    return numero;
}

void TArchivio::Posiziona(qint64 k) {
    verificaAperto();
    // Beyond the end would leave a gap of empty records: refuse it.
    if (k < 0 || k > numero)
        throw EArchivio();
    posizione = k;
}

void TArchivio::svuotaLettura() {
    primoInBlocco = 0;
    schedeInBlocco = 0;
    liberaMappa();
}

void TArchivio::LeggiSoloCampi(const std::vector<Campo>& campi) {
    verificaAperto();
    svuotaLettura();
    soloCampi = campi;
    std::sort(soloCampi.begin(), soloCampi.end()); // in file order: the copy walks forward in a record
    soloCampi.erase(std::unique(soloCampi.begin(), soloCampi.end()), soloCampi.end());
    // The fields not asked for read empty, whatever an earlier read left in the block.
    for (TScheda& s : blocco)
        s.byte.fill(0);
}

void TArchivio::liberaMappa() {
#ifndef _WIN32
    if (mappa != nullptr)
        ::munmap(mappa, lunghezzaMappa);
#endif
    mappa = nullptr;
    lunghezzaMappa = 0;
    primaSchedaMappata = nullptr;
    primoMappato = 0;
    schedeMappate = 0;
}

bool TArchivio::riempiDaMappa(qint64 n) {
#ifdef _WIN32
    (void)n;
    return false;
#else
    if (mappaImpossibile)
        return false;
    if (posizione < primoMappato || posizione + n > primoMappato + schedeMappate) {
        liberaMappa();
        const qint64 schede = std::min(SchedePerMappa, numero - posizione);
        const qint64 inizio = posizione * DimensioneScheda;
        const qint64 pagina = ::sysconf(_SC_PAGESIZE);
        const qint64 allineato = inizio - inizio % pagina;
        const std::size_t lunghezza = std::size_t(schede * DimensioneScheda + (inizio - allineato));
        void* m = ::mmap(nullptr, lunghezza, PROT_READ, MAP_SHARED, file.handle(), off_t(allineato));
        if (m == MAP_FAILED) {
            mappaImpossibile = true; // a file system without mappings: read as before
            return false;
        }
        proteggiMappe();
        mappa = m;
        lunghezzaMappa = lunghezza;
        primaSchedaMappata = static_cast<const char*>(m) + (inizio - allineato);
        primoMappato = posizione;
        schedeMappate = schede;
    }
    const char* inizioMappa = static_cast<const char*>(mappa);
    if (!copiaCampi(primaSchedaMappata + (posizione - primoMappato) * DimensioneScheda, blocco.data(), n,
                    soloCampi.data(), soloCampi.size(), inizioMappa, inizioMappa + lunghezzaMappa) ||
        lunghezzaFile() < (posizione + n) * DimensioneScheda) {
        // Shortened under the scan: past its new end a mapped page reads as zeros, or faults.
        svuotaLettura();
        throw EArchivio();
    }
    return true;
#endif
}

const TScheda& TArchivio::LeggiVista() {
    verificaAperto();
    if (posizione >= numero)
        throw EArchivio();
    if (posizione < primoInBlocco || posizione >= primoInBlocco + schedeInBlocco) {
        const qint64 n = std::min(SchedePerBlocco, numero - posizione);
        if (blocco.size() < std::size_t(n))
            blocco.resize(std::size_t(n));
        if (!soloCampi.empty() && riempiDaMappa(n)) {
            primoInBlocco = posizione;
            schedeInBlocco = n;
            return blocco[std::size_t(posizione++ - primoInBlocco)];
        }
        if (!file.seek(posizione * DimensioneScheda))
            throw EArchivio();
        // The records are plain bytes, so the file is read straight into them.
        const qint64 letti = file.read(reinterpret_cast<char*>(blocco.data()), n * DimensioneScheda);
        if (letti < DimensioneScheda) {
            svuotaLettura();
            throw EArchivio();
        }
        primoInBlocco = posizione;
        schedeInBlocco = letti / DimensioneScheda;
    }
    return blocco[std::size_t(posizione++ - primoInBlocco)];
}

void TArchivio::LeggiIntera(qint64 k, TScheda& s) {
    verificaAperto();
    if (k < 0 || k >= numero)
        throw EArchivio();
    // The read-ahead block keeps its place: the next block read seeks anew.
    if (!file.seek(k * DimensioneScheda) || file.read(s.byte.data(), DimensioneScheda) != DimensioneScheda)
        throw EArchivio();
}

void TArchivio::Leggi(TScheda& s) {
    s = LeggiVista();
}

void TArchivio::Scrivi(const TScheda& s) {
    verificaAperto();
    svuotaLettura();
    const BloccoArchivio serratura(file);
    if (posizione >= numero) {
        accoda(s);
        return;
    }
    // In place. Another program may have shortened the file since it was opened: writing there would
    // leave a gap of records nobody wrote.
    if (posizione >= lunghezzaFile() / DimensioneScheda)
        throw EArchivio();
    if (!file.seek(posizione * DimensioneScheda) ||
        file.write(s.byte.data(), DimensioneScheda) != DimensioneScheda)
        throw EArchivio();
    ++posizione;
}

qint64 TArchivio::Accoda(const TScheda& s) {
    verificaAperto();
    svuotaLettura();
    const BloccoArchivio serratura(file);
    accoda(s);
    return posizione;
}

void TArchivio::accoda(const TScheda& s) {
    // Counted again under the lock: other programs may have appended since the archive was opened.
    // Writing at a whole-record offset also covers a partial trailing record instead of following it.
    const qint64 n = lunghezzaFile() / DimensioneScheda;
    const qint64 inizio = n * DimensioneScheda;
    if (!file.seek(inizio) || file.write(s.byte.data(), DimensioneScheda) != DimensioneScheda) {
        // Disk full or a write refused half-way: the file goes back to its whole records.
        file.resize(inizio);
        throw EArchivio();
    }
    numero = n + 1;
    posizione = n + 1;
}

qint64 TArchivio::AccodaTutte(qint64 quante, const std::function<const TScheda&(qint64)>& scheda,
                              const std::function<void(qint64)>& poi) {
    verificaAperto();
    svuotaLettura();
    const BloccoArchivio serratura(file);
    const qint64 n = lunghezzaFile() / DimensioneScheda;
    const qint64 inizio = n * DimensioneScheda;
    try {
        if (!file.seek(inizio))
            throw EArchivio();
        // Gathered into blocks so a large import costs a few hundred writes, not one per card.
        constexpr qint64 PerScrittura = 256;
        std::vector<char> buffer;
        buffer.reserve(std::size_t(std::min(quante, PerScrittura) * DimensioneScheda));
        for (qint64 i = 0; i < quante; ++i) {
            const TScheda& s = scheda(i);
            buffer.insert(buffer.end(), s.byte.begin(), s.byte.end());
            if (i + 1 == quante || qint64(buffer.size()) == PerScrittura * DimensioneScheda) {
                if (file.write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size()))
                    throw EArchivio();
                buffer.clear();
            }
        }
        numero = n + quante;
        posizione = numero;
        if (poi)
            poi(n + 1);
    } catch (...) {
        file.resize(inizio);
        numero = n;
        posizione = n;
        throw;
    }
    return n + 1;
}

void TArchivio::Chiudi() {
    if (file.isOpen())
        file.close();
    svuotaLettura();
    blocco.clear();
    blocco.shrink_to_fit();
    soloCampi.clear();
    mappaImpossibile = false;
}
