/*
 * Holds the fixed Italian help texts and turns each help topic into a title and a list of
 * paragraphs. The long overview is one list, built on the first call to panoramica and never
 * changed afterwards. The creation/opening topic and the archive-management topic each take a
 * numbered slice of it through brano. The export, exchange and backup topics have lists of their
 * own. paragrafi chooses the list for a topic, testo joins that list into the single text the help
 * window shows, and tutti gives the topics in the order of the help document.
 */
#include "ArgomentiGuida.h"

#include "storage/CartellaProgramma.h"

namespace {

// The overview: the start window shows all of it, the catalogue windows and the editor a slice each.
const QStringList& panoramica() {
    // A function-local static is built on the first call and then lives for the rest of the
    // program, so every topic slices the same 22 paragraphs. The numbered comments inside are the
    // positions that brano counts from 1.
    static const QStringList p{
        // 1
        QStringLiteral(
            "Geodario è un aiuto pensato per geologi e collezionisti di minerali: permette di tenere i "
            "cataloghi dei propri campioni, anche su una chiavetta USB, di descrivere ogni esemplare nei "
            "minimi dettagli e di ritrovarne, aggiornarne o stamparne la scheda con le foto in pochi clic."),
        // 2
        QStringLiteral(
            "I campioni possono essere catalogati secondo qualsiasi criterio: per composizione chimica, per "
            "località di ritrovamento, per impiego economico o industriale. Il numero dei cataloghi è "
            "illimitato e i dati inseriti si ritrovano nella schermata di ricerca, che interroga l'archivio "
            "secondo più criteri contemporaneamente e ne stampa i riepiloghi."),
        // 3
        QStringLiteral(
            "Dalla finestra iniziale si accede a due aree di lavoro: una per creare una nuova collezione e "
            "una per aprire e compilare una collezione esistente. Il primo passo consiste nel premere il "
            "pulsante dell'area desiderata."),
        // 4: the same text for every reader, so it names both places; the about window shows the one in use.
        QStringLiteral("Tutti i file degli archivi si trovano nella cartella del programma: la cartella che "
                       "contiene il programma stesso oppure, per il programma installato come pacchetto del "
                       "sistema, la cartella .local/share/") +
            IdApplicazione() +
            QStringLiteral(" nella cartella personale dell'utente; la finestra delle informazioni indica "
                           "qual è. Per fare una copia di sicurezza basta copiare l'intera cartella su un "
                           "qualsiasi supporto (disco esterno, chiavetta USB); per ripristinarla basta "
                           "sovrascrivere la cartella con la copia."),
        // 5
        QStringLiteral(
            "Per creare un archivio premere il pulsante CREA NUOVO ARCHIVIO, digitare il nome completo "
            "nella casella di testo della finestra che si apre e confermare con il pulsante in basso."),
        // 6
        QStringLiteral(
            "La creazione di una collezione genera nella cartella del programma un file di archivio con "
            "estensione IMA. Ogni archivio contiene un numero illimitato di schede, ciascuna con due foto "
            "del campione e i relativi commenti. Un nome completo e ricco di parole chiave aiuta a "
            "ritrovarlo, per esempio l'origine dei minerali: magmatici, metamorfici, sedimentari, "
            "idrotermali."),
        // 7
        QStringLiteral(
            "Dopo aver digitato il nome, confermare con il pulsante APPLICA E CHIUDI per tornare alla "
            "finestra iniziale; qui il pulsante APRI ARCHIVIO ESISTENTE elenca tutte le collezioni. Fare "
            "clic sul nome del catalogo e premere il pulsante APRI ARCHIVIO."),
        // 8
        QStringLiteral(
            "L'icona del cestino elimina la collezione selezionata. Va usata con prudenza: un archivio "
            "eliminato non può più essere recuperato."),
        // 9
        QStringLiteral(
            "La finestra di gestione dell'archivio conserva un numero illimitato di schede per ogni "
            "catalogo. Permette di allegare file a ciascuna scheda, di tenere traccia dei campioni in "
            "vendita, di cercare con una o più chiavi, di visualizzare l'anteprima di una scheda o di "
            "stamparla, di mostrare in sequenza le foto di tutti i minerali e di esportare l'archivio in un "
            "file di Excel."),
        // 10
        QStringLiteral(
            "Ogni scheda contiene due foto e i seguenti dati, ciascuno con un esempio: nome o specie "
            "(Cerussite); gruppo (Carbonati); località di ritrovamento, dal generale al particolare: "
            "continente, stato, regione, provincia, comune, miniera o cava, livello o galleria (Europa, "
            "Italia, Sardegna, Sud Sardegna, Iglesias, miniera di Monteponi, livello 3); coordinate GPS, "
            "cioè latitudine, longitudine e altitudine (39°18' N, 8°31' E, 200 m); paragenesi (Anglesite, "
            "Galena); anno di ritrovamento (1998); valore stimato (150,00); dimensioni in millimetri, "
            "larghezza × altezza × profondità (60 × 45 × 30); classificazione di Strunz o di Dana "
            "(5.AB.15); rarità (non comune); formula chimica (PbCO3); forma esterna o abito cristallino "
            "(cristalli tabulari geminati); roccia madre (calcare dolomitico); sistema cristallino "
            "(rombico); trattamenti (nessuno); colore (bianco); peso in grammi, in carati per le gemme "
            "(85); durezza nella scala di Mohs da 1 a 10 (3,5); stato di conservazione (ottimo); luogo di "
            "conservazione (vetrina 2, ripiano 3)."),
        // 11
        QStringLiteral(
            "Il campo «Note» raccoglie ogni altra informazione utile, come gli aneddoti del ritrovamento o "
            "la data e il modo dell'acquisizione. Una ricerca su questo campo elenca tutte le schede che "
            "contengono la chiave cercata."),
        // 12
        QStringLiteral(
            "Spuntando la casella «In vendita» il campione entra nell'elenco dei pezzi in vendita; il "
            "pulsante con l'icona della mano e della moneta mostra questo elenco."),
        // 13
        QStringLiteral(
            "Foto: salvare l'immagine in formato JPEG e importarla con il pulsante di caricamento, oppure "
            "acquisirla con la webcam (accendere la webcam, posizionare il campione, scattare la foto e "
            "importarla nella scheda). Dopo aver inserito le due foto, memorizzare la scheda con il "
            "pulsante di salvataggio."),
        // 14
        QStringLiteral(
            "Le foto vengono adattate ai riquadri di anteprima; l'icona della lente mostra una foto a tutto "
            "schermo. Per ritoccare una foto, salvarla su disco, modificarla con un programma di grafica e "
            "caricarla di nuovo."),
        // 15
        QStringLiteral(
            "La presentazione (slide show) mostra a tutto schermo, a intervalli di pochi secondi, le foto di "
            "tutti i campioni dell'archivio aperto e ricomincia dopo l'ultima; un clic in qualsiasi punto "
            "la termina."),
        // 16
        QStringLiteral(
            "Il pulsante con la graffetta allega a una scheda file di qualsiasi tipo, per esempio un "
            "certificato di autenticità o una dichiarazione di provenienza lecita."),
        // 17
        QStringLiteral(
            "La ricerca funziona con chiavi parziali (una o più parole consecutive contenute in un campo) e "
            "con più filtri contemporaneamente: per esempio tutti i minerali di una località, di un anno o "
            "di un gruppo."),
        // 18
        QStringLiteral(
            "I dati testuali di un archivio possono essere esportati in un foglio di Excel, per condividerli "
            "con chi non possiede il programma; le singole schede, complete di foto, possono essere stampate "
            "o visualizzate in anteprima."),
        // 19: saving a card overwrites it whole, so the text asks for one writer of a card at a time.
        QStringLiteral(
            "Il programma può essere usato in una rete locale per condividere gli archivi fra più "
            "postazioni di lavoro. Conviene però che una scheda sia modificata da una sola postazione alla "
            "volta: se due postazioni salvano la stessa scheda, resta soltanto l'ultimo salvataggio."),
        // 20
        QStringLiteral(
            "L'accesso è protetto da una password che l'utente può cambiare tutte le volte che vuole. Per "
            "il primo accesso la password è \"ghiandolaverde\" (da digitare senza le virgolette)."),
        // 21
        QStringLiteral(
            "Il programma funziona anche da una chiavetta USB: basta copiare la cartella del programma sulla "
            "chiavetta e fare doppio clic sull'icona dell'applicazione. Copiare la cartella su un "
            "dispositivo esterno è anche il modo più rapido per fare una copia di sicurezza di tutti gli "
            "archivi."),
        // 22
        QStringLiteral(
            "In conclusione, Geodario è uno strumento per costruire in poco tempo il catalogo della propria "
            "collezione, da condividere con altri collezionisti o con possibili acquirenti, e per imparare a "
            "usarlo basta pochissimo."),
    };
    // Returned by const reference. Callers that keep the result, such as paragrafi, take their own
    // QStringList.
    return p;
}

// Paragraphs da to a of the overview, counted from 1 as the text is read.
QStringList brano(int da, int a) {
    // Turns the 1-based, inclusive range into QList::mid's 0-based start and length. For example,
    // brano(9, 18) becomes mid(8, 10), which is indexes 8 to 17, the ten paragraphs 9 to 18. If a
    // range runs past the end, mid simply returns fewer items.
    return panoramica().mid(da - 1, a - da + 1);
}

// The three paragraphs of the spreadsheet export topic. They are not part of the overview, so no
// slice of panoramica repeats them.
const QStringList& esportazione() {
    // Static like the overview: built once, on the first request for the Esportazione topic.
    static const QStringList p{
        QStringLiteral(
            "Il pulsante di esportazione scrive i dati testuali dell'archivio in un foglio di lavoro di "
            "Excel, che può essere aperto da qualsiasi programma in grado di gestire i file XLS (per esempio "
            "Microsoft Excel, LibreOffice Calc o OpenOffice Calc)."),
        QStringLiteral(
            "Nella finestra con la griglia dei dati, l'icona di Excel crea subito un file XLS con le schede "
            "dell'archivio; rispondendo Sì alla domanda che segue, il file viene aperto."),
        QStringLiteral("A quel punto basta salvare il file su disco con il nome che si preferisce."),
    };
    // Same const-reference return as panoramica. paragrafi copies it into its return value.
    return p;
}

// The exchange topic's text. Unlike the other lists, it is not cached: a new list is built on each
// call.
QStringList scambio() {
    // In order, the paragraphs explain the file formats accepted on import, the column mapping in
    // the 20-row preview grid, the all-file check and the all-or-nothing import, the four export
    // formats, opening the exported CSV as text in a spreadsheet, and the field-by-field Darwin
    // Core mapping.
    return {
        QStringLiteral("Il pulsante Importa ed esporta schede apre la finestra dello scambio dati. Apri file "
                       "legge un file CSV (UTF-8 o Windows-1252, separato da virgole, punti e virgola o "
                       "tabulazioni) oppure il file Archivio_Minerali.xls esportato dal programma."),
        QStringLiteral(
            "La griglia mostra le prime 20 righe; sopra ogni colonna si sceglie il campo della scheda "
            "che la colonna riempie, oppure ignora. Le colonne Foto A e Foto B indicano il nome di "
            "una foto JPEG o BMP nella cartella scelta con Cartella foto."),
        QStringLiteral(
            "Verifica controlla tutto il file: righe saltate perché manca il nome, il gruppo, la "
            "località o l'anno, valori tagliati alla larghezza del campo, caratteri non disponibili. "
            "Il rapporto si può salvare come testo. Importa aggiunge le schede tutte insieme: se "
            "qualcosa non riesce, l'archivio resta com'era."),
        QStringLiteral(
            "Le esportazioni scrivono un file CSV con tutti i campi, un file CSV Darwin Core, un file "
            "GeoJSON o un file KML con un punto per ogni scheda le cui coordinate GPS sono leggibili."),
        // Spreadsheets turn number-like texts into numbers unless every column is opened as text.
        QStringLiteral(
            "Per modificare il file CSV esportato con un foglio di calcolo senza alterarlo, all'apertura "
            "scegliere la codifica UTF-8, la virgola come separatore e il tipo \"Testo\" per tutte le "
            "colonne: così codici come 007 e valori come 120,00 restano come sono. Al termine salvare di "
            "nuovo il file in formato CSV UTF-8."),
        QStringLiteral(
            "Corrispondenza Darwin Core: catalogNumber = numero della scheda; collectionCode = nome "
            "dell'archivio; scientificName = nome del minerale; higherClassification = gruppo; "
            "locality = località; verbatimCoordinates = coordinate GPS; decimalLatitude, "
            "decimalLongitude e geodeticDatum (WGS84) quando le coordinate sono leggibili; year = "
            "anno; associatedMinerals = paragenesi; classificationCode = classificazione Strunz o "
            "Dana; crystalHabit = forma esterna; color = colore; verbatimSize = dimensioni; "
            "verbatimMass = peso; materialEntityRemarks = note e trattamenti. Valore, rarità e "
            "vendita non vengono esportati."),
    };
}

// The backup and restore topic: creating the ZIP, the optional password, the check after writing,
// restoring with an automatic safety copy, and the return to the login window.
const QStringList& backup() {
    // Built once on the first request, like the other static lists.
    static const QStringList p{
        QStringLiteral(
            "Il pulsante BACKUP della finestra iniziale salva in un solo file ZIP tutti gli archivi, le foto "
            "dei campioni, i documenti allegati e la password: basta scegliere la cartella di destinazione, "
            "per esempio una chiavetta USB. Il file prende il nome Geodario-backup seguito dalla data e "
            "dall'ora."),
        QStringLiteral(
            "Facoltativamente il backup può essere cifrato con una password (AES a 256 bit), da digitare due "
            "volte. Senza quella password il backup non può essere letto né ripristinato: conviene "
            "annotarla in un luogo sicuro."),
        QStringLiteral(
            "Al termine il backup viene riletto e controllato, e un riepilogo indica gli archivi con il "
            "numero delle schede, le foto, i documenti e la dimensione del file."),
        QStringLiteral(
            "Il pulsante RIPRISTINA mostra il contenuto di un backup e, dopo la conferma, rimette i file "
            "nella cartella del programma. Prima di sostituire qualsiasi file, il contenuto attuale viene "
            "salvato automaticamente nella sottocartella Backup della cartella del programma, così il "
            "ripristino può essere annullato ripristinando quel file."),
        QStringLiteral(
            "Dopo il ripristino il programma torna alla finestra di accesso, perché con il backup può essere "
            "cambiata anche la password."),
    };
    return p;
}

} // namespace

namespace ArgomentiGuida {

// Lists each of the six enumerators once. The order of this list is the order of the topics in the
// help document, not the order the enum declares them in.
QList<Argomento> tutti() {
    return {Argomento::UnoSguardo,   Argomento::CreazioneApertura, Argomento::GestioneArchivio,
            Argomento::Esportazione, Argomento::Scambio,           Argomento::Backup};
}

// The heading the help window puts above the text of the topic.
QString titolo(Argomento a) {
    // There is one case per enumerator and no default branch.
    switch (a) {
    case Argomento::UnoSguardo:
        return QStringLiteral("Uno sguardo ad Geodario");
    case Argomento::CreazioneApertura:
        return QStringLiteral("Creazione e apertura archivi minerali");
    case Argomento::GestioneArchivio:
        return QStringLiteral("App Gestione Archivio Minerali");
    case Argomento::Esportazione:
        return QStringLiteral("Esportazione archivio minerali in Excel");
    case Argomento::Scambio:
        return QStringLiteral("Importazione ed esportazione delle schede");
    case Argomento::Backup:
        return QStringLiteral("Backup e ripristino della collezione");
    }
    // Reached only by a value outside the six enumerators, for example one cast from an int. The
    // title is then empty.
    return {};
}

// Chooses the paragraph list of a topic. The creation and management topics reuse parts of the
// overview instead of repeating the text.
QStringList paragrafi(Argomento a) {
    switch (a) {
    case Argomento::UnoSguardo:
        // The whole overview, all 22 paragraphs. Paragraphs 1–2 and 19–22 appear only here.
        return panoramica();
    case Argomento::CreazioneApertura:
        // mid(2, 6) gives paragraphs 3 to 8: the start window's two areas, the program folder, and
        // creating, opening and deleting an archive.
        return brano(3, 8);
    case Argomento::GestioneArchivio:
        // mid(8, 10) gives paragraphs 9 to 18: the card fields, notes, items for sale, photos,
        // slide show, attachments, search and export.
        return brano(9, 18);
    case Argomento::Esportazione:
        // The separate export list, not a slice of the overview.
        return esportazione();
    case Argomento::Scambio:
        // A new list on every call, because scambio is not cached.
        return scambio();
    case Argomento::Backup:
        // The separate backup list.
        return backup();
    }
    // An unknown value gives no paragraphs, so testo returns an empty text.
    return {};
}

// The help window shows one text, so the list is joined here. With the paragraphs "A" and "B", the
// result is "A\r\n\r\nB": one empty line between them and nothing after the last.
QString testo(Argomento a) {
    return paragrafi(a).join(QStringLiteral("\r\n\r\n"));
}

} // namespace ArgomentiGuida
