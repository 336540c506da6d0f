/*
 * Runs a print command from choosing the device to telling the user the outcome. It takes the
 * report's printer or makes one of its own, lets the dialog set it up when the report asks for a
 * dialog, and lends it to the report while the pages are printed under a progress window. The
 * dialog subclass leaves the page choice on the printer as a print range. A print failure is shown
 * here before the command aborts, while other exceptions pass through to the caller.
 */
#include "report_framework/PrintCommand.h"

#include "platform/app/Messages.h"
#include "platform/core/ScopeExit.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ProgressoRelatorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <memory>

namespace report_framework {

namespace {

// Qt's dialog hands "Páginas" and "Página atual" to the print server's own
// options (and then refuses every list typed in "Páginas", finding the
// printer's range empty). The engine prints the pages itself: the choice
// is read here and given to the printer as its range; a list that is no
// list is said in our words.
class DialogoImpressao : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        // These are the object names inside Qt's own dialog. A lookup that finds nothing gives
        // null, and each case below falls back to the stock accept when a widget it needs is
        // absent.
        auto* paginas = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        auto* lista = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        auto* atual = findChild<QRadioButton*>(QStringLiteral("printCurrentPage"));
        auto* todas = findChild<QRadioButton*>(QStringLiteral("printAll"));
        if (!todas) {
            QPrintDialog::accept();
            return;
        }
        if (atual && atual->isChecked()) {
            // The base class is made to see "all pages", so that it passes no selection of its own
            // to the print server. The real range is set after its accept, which would otherwise
            // overwrite it with the range of the checked button.
            todas->setChecked(true);
            QPrintDialog::accept();
            printer()->setPrintRange(QPrinter::CurrentPage);
            return;
        }
        if (!paginas || !lista || !paginas->isChecked()) {
            QPrintDialog::accept();
            return;
        }
        // A text that does not parse gives an empty result: "1,3-5,8" yields pages 1, 3 to 5 and
        // 8, while "abc" yields nothing. The base accept is then not called, so the dialog stays
        // open with the list ready to correct.
        const QPageRanges faixas = QPageRanges::fromString(lista->text());
        if (faixas.isEmpty()) {
            app::Messages::show(QCoreApplication::translate("report_framework::imprimir",
                                                            "\"%1\" não é uma lista de páginas. Separe as páginas e "
                                                            "os intervalos por vírgulas, como em 1,3-5,8.")
                                    .arg(lista->text()),
                                app::MsgType::Warning);
            lista->setFocus();
            return;
        }
        todas->setChecked(true);
        QPrintDialog::accept();
        printer()->setPrintRange(QPrinter::PageRange);
        printer()->setPageRanges(faixas);
    }
};

// A file name from the report's name: no folder separators in it.
QString nomeDeArquivo(const QString& documento)
{
    // A report named "Vendas 1/2" becomes "Vendas 1-2.pdf", and one without a name
    // "relatorio.pdf".
    QString nome = documento.isEmpty() ? QStringLiteral("relatorio") : documento;
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return nome + QStringLiteral(".pdf");
}

void informar(const rpt::PrintOutcome& resultado)
{
    using Kind = rpt::PrintOutcome::Kind;
    switch (resultado.kind) {
    // A job that was queued normally needs no message.
    case Kind::Queued:
        break;
    case Kind::Held: {
        QString texto = QCoreApplication::translate("report_framework::imprimir", "O relatório foi enviado à impressora \"%1\", mas a fila dela está parada: ele aguarda "
                           "na fila e só será impresso quando a fila for reativada.")
                            .arg(resultado.destination);
        if (!resultado.reason.isEmpty())
            texto += QLatin1Char('\n') + QCoreApplication::translate("report_framework::imprimir", "Situação da impressora: %1").arg(resultado.reason);
        app::Messages::show(texto, app::MsgType::Warning);
        break;
    }
    case Kind::File:
        app::Messages::show(QCoreApplication::translate("report_framework::imprimir", "O relatório foi gravado no arquivo \"%1\".").arg(QDir::toNativeSeparators(
                                resultado.destination)),
                            app::MsgType::Information);
        break;
    }
}

} // namespace

bool imprimir(rpt::Report& report, QWidget* parent, int paginaAtual, const std::function<rpt::PrintOutcome()>& print)
{
    // Declared before the scope guard below, so that it is destroyed after the guard has taken the
    // report off this printer.
    std::unique_ptr<QPrinter> own;
    QPrinter* printer = report.printer();
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer = own.get();
    }
    rpt::preparePrinter(report, *printer);
    // Without a printer installed the only way to paper is a PDF file: the
    // dialog offers one, named after the report, in the user's folder.
    const bool semImpressora = QPrinterInfo::availablePrinterNames().isEmpty();
    // A file name already set on the printer is kept, and without a dialog no file is chosen on
    // the user's behalf.
    if (semImpressora && report.showPrintDialog() && printer->outputFileName().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir::home().filePath(nomeDeArquivo(report.documentName())));
    }
    if (report.showPrintDialog()) {
        DialogoImpressao dialog(printer, parent);
        QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange
            | QAbstractPrintDialog::PrintShowPageSize;
        if (report.allowPrintToFile() || semImpressora)
            options |= QAbstractPrintDialog::PrintToFile;
        if (paginaAtual > 0)
            options |= QAbstractPrintDialog::PrintCurrentPage;
        dialog.setOptions(options);
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // The chosen printer serves this command only.
    QPrinter* const before = report.printer();
    report.setPrinter(printer);
    // Runs on every way out, exceptions included, so the report never keeps a pointer to a printer
    // that dies with this call.
    core::ScopeExit restore([&] { report.setPrinter(before); });
    rpt::PrintOutcome resultado;
    try {
        // Being local to the try block, the progress window is gone before the handler shows its
        // message.
        ProgressoRelatorio progresso(parent);
        progresso.acompanhar(&report);
        resultado = print ? print() : rpt::printOnPrinter(report, paginaAtual);
    } catch (const rpt::PrintFailure& e) {
        app::Messages::show(QCoreApplication::translate("report_framework::imprimir", "O relatório não foi impresso.") + QLatin1Char('\n') + e.message(),
                            app::MsgType::Error);
        core::Abort();
    }
    informar(resultado);
    return true;
}

} // namespace report_framework
