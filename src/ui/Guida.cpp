/*
 * The modal help window. It shows one topic's title and text, taken from ArgomentiGuida, and
 * offers a link, with a PDF icon beside it, that hands the help document's path to the desktop.
 * Callers normally use mostra, which builds a fresh window, fills it with the topic, runs it
 * modally and then deletes it. FormShow scrolls the text back to the top on each show and gives it
 * focus. Both the icon and the link go through lnkWebClick.
 */
#include "Guida.h"

#include "Indirizzi.h"
#include "OpenURL.h"
#include "PulsanteImmagine.h"
#include "Sfondo.h"
#include "Stile.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr QSize DimensioneGuida{670, 572};
const QString TitoloIniziale = QStringLiteral("Argomento della guida.");
const QString TestoLink = QStringLiteral("Visualizza guida in formato PDF");
} // namespace

// The title and text start with placeholders until subMostraArgomento fills them.
TfrmGuida::TfrmGuida(QWidget* owner) : TDialogo(owner, Centro::Schermo) {
    QWidget* p = preparaInformativa(QStringLiteral("frmGuida"),
                                    QStringLiteral(" Guida all'utilizzo del software"), DimensioneGuida);
    creaBanda(p, QStringLiteral("shpTop"), QRect(10, 10, 650, 84));
    imgLogo = creaImmagine(p, QStringLiteral("imgLogo"), QStringLiteral(":/guida/logo_guida.svg"),
                           QRect(16, 14, 638, 76));
    imgLogo->setAccessibleName(QStringLiteral("Guida all'utilizzo del software"));

    lblTitolo =
        Stile::etichetta(p, QStringLiteral("lblTitolo"), TitoloIniziale, Stile::arial(16, true),
                         Stile::Colore::Richiamo, QRect(20, 102, 630, 32), Qt::AlignLeft | Qt::AlignVCenter);

    txtGuida = new QPlainTextEdit(p);
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setAccessibleName(QStringLiteral("Testo della guida"));
    txtGuida->setFont(Stile::verdana(12, true));
    txtGuida->setGeometry(20, 140, 630, 362);
    txtGuida->setReadOnly(true);
    txtGuida->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The scroll bar is always shown, so short topics and long ones wrap to the same width.
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    imgPDF = new TPulsanteImmagine(p, QStringLiteral("imgPDF"), QStringLiteral(":/guida/pdf.svg"),
                                   QRect(20, 514, 38, 46), TestoLink);
    lnkWeb = new TCollegamento(p, QStringLiteral("lnkWeb"), TestoLink, QRect(68, 522, 340, 30));
    // Pressing the PDF icon also shows the link's pressed colour.
    lnkWeb->aggiungiIcona(imgPDF);
    btnChiudi = pulsanteChiudi(p, QRect(540, 518, 110, 38));

    // The icon and the link call the same slot, so they open the same document.
    connect(imgPDF, &QAbstractButton::clicked, this, &TfrmGuida::lnkWebClick);
    connect(lnkWeb, &TCollegamento::cliccato, this, &TfrmGuida::lnkWebClick);
    connect(btnChiudi, &QAbstractButton::clicked, this, &QDialog::accept);
    setTabOrder(txtGuida, lnkWeb);
    setTabOrder(lnkWeb, btnChiudi);
}

void TfrmGuida::mostra(QWidget* owner, Argomento a) {
    // The QPointer becomes null if the dialog is destroyed while exec runs, for example together
    // with its owner. delete on a null pointer does nothing, so the window is never deleted twice.
    QPointer<TfrmGuida> f = new TfrmGuida(owner);
    // The topic is filled in before exec, so the first FormShow already scrolls the real text.
    f->subMostraArgomento(a);
    f->exec();
    delete f;
}

void TfrmGuida::subMostraArgomento(Argomento a) {
    lblTitolo->setText(ArgomentiGuida::titolo(a));
    // The paragraphs are separated by empty lines, as joined by ArgomentiGuida::testo.
    txtGuida->setPlainText(ArgomentiGuida::testo(a));
    inCima();
}

void TfrmGuida::inCima() {
    // Moving the cursor and also zeroing the scroll bar leaves both the selection point and the
    // view at the first line.
    txtGuida->moveCursor(QTextCursor::Start);
    txtGuida->verticalScrollBar()->setValue(0);
}

void TfrmGuida::FormShow() {
    inCima();
    txtGuida->setFocus();
}

void TfrmGuida::lnkWebClick() {
    // Puts the link back to its rest colour whichever way the click came: from the icon, the mouse
    // or a key.
    lnkWeb->impostaColore(Stile::Colore::Collegamento);
    // The document is the desktop's business: a missing file brings no message from here.
    TMisc::Open(Indirizzi::apriGuidaPdf());
}
