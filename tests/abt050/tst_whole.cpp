// A report of the ABT050 window is whole, or the user is told it is not:
// an interruption that comes while the report is laid out, printed or
// exported (the connection closed, the host's LibExit from a timer of its
// own, a second command, a database error, a cancel) ends as an error or a
// cancel, or the report is whole; never a shorter report that looks whole,
// and never an earlier file replaced by one.
//
// The interruptions come where a host's timer would: from the event loops
// the module runs inside its commands (the preview between two pages, the
// progress window while rows are laid out or written), at a chosen page or
// row, over demo data of three years.
#include "KaldoFixture.h"
#include "ModalWatcher.h"

#include "controls/DateEdit.h"
#include "db/demo/DemoData.h"
#include "host_interface/U_Datamodule_Library.h"
#include "module/Library.h"
#include "platform/app/Messages.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report_engine/Document.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ProgressoRelatorio.h"
#include "report_framework/U_Preview.h"
#include "report_framework/U_RelatorioExportar.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using report_framework::TF_Print_Form5;

namespace {

constexpr int LastYear = 2025;   // the demo data covers 2023 to 2025
const QByteArray Anterior = "ANTERIOR";
const QString Exportado = QStringLiteral("Relatório exportado com sucesso");
const QString Concluida = QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");

enum class Saida { Visualiza, Imprime, Pdf, Planilha };
enum class Interrupcao { Conexao, LibExit, Comando, ErroBanco, Cancela };
// Where it comes: with the first page, half-way, in the last month, or for
// the exports, after the export dialog opened and before Salvar.
enum class Momento { PrimeiraPagina, Meio, UltimoMes, AntesDeSalvar };

int negaConsultas(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_SELECT || action == SQLITE_READ ? SQLITE_DENY : SQLITE_OK;
}

// The first number of a progress text ("linha 1.024 de 9.000": 1024).
int primeiroNumero(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("\\d[\\d.,]*"));
    const auto m = numero.match(texto);
    if (!m.hasMatch())
        return -1;
    QString digitos = m.captured();
    digitos.remove(QRegularExpression(QStringLiteral("\\D")));
    return digitos.toInt();
}

report_framework::ProgressoRelatorio* progressoVisivel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report_framework::ProgressoRelatorio*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

int paginasDoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    if (!p.waitForFinished(60000))
        return -1;
    static const QRegularExpression paginas(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = paginas.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Rows of the workbook's first worksheet, read back with unzip.
int linhasDaPlanilha(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!p.waitForFinished(60000))
        return -1;
    return int(p.readAllStandardOutput().count("<row "));
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Saida)
Q_DECLARE_METATYPE(Interrupcao)
Q_DECLARE_METATYPE(Momento)

class TestWhole : public QObject {
    Q_OBJECT

    std::unique_ptr<KaldoFixture> fx;
    std::unique_ptr<TF_RSaldoDisponivelVencimento> w;
    QStringList errors;
    QStringList messages;
    QTemporaryDir preferencias_;
    // The whole analytic report of the period: its pages and rows.
    int paginas = 0;
    int linhas = 0;
    int paginasUltimoMes = 0;
    int linhasUltimoMes = 0;

    RelatoriosSaldoDisponivel::Filtro filtro(const QDate& de, const QDate& ate) const
    {
        return {1, de, ate, QStringLiteral("( 01) Empresa"), QString::fromLatin1(kaldo::DemoUser), QByteArray()};
    }

    void interromper(Interrupcao i)
    {
        switch (i) {
        case Interrupcao::Conexao:
            DataModule_Library->Database1->close();
            break;
        case Interrupcao::LibExit:
            module::LibExit();
            break;
        case Interrupcao::Comando:
            // Alt+X, Alt+V and Alt+I pressed while the command runs.
            QTest::mouseClick(w->B_Exportar, Qt::LeftButton);
            QTest::mouseClick(w->B_Visualiza, Qt::LeftButton);
            QTest::mouseClick(w->B_Imprime, Qt::LeftButton);
            break;
        case Interrupcao::ErroBanco:
            sqlite3_set_authorizer(fx->db, negaConsultas, nullptr);
            break;
        case Interrupcao::Cancela:
            if (auto* p = progressoVisivel())
                QTest::keyClick(p, Qt::Key_Escape);
            else if (report_framework::F_Preview)
                QTest::keyClick(report_framework::F_Preview, Qt::Key_Escape);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias_.path());
        fx = std::make_unique<KaldoFixture>(QString::fromLatin1(kaldo::DemoUser), 1);
        kaldo::fillDemoData(fx->db, 3, 3000, LastYear);
        module::ensureStarted();
        module::DBSync(fx->db);
        // The whole report, laid out once as the truth.
        RelatoriosSaldoDisponivel r(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        const QDate de(LastYear - 2, 1, 1), ate(LastYear, 12, 31);
        r.executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico, filtro(de, ate));
        linhas = r.Q_Analitico->recordCount();
        paginas = r.RelatorioAnalitico->generate()->pageCount();
        r.executar(RelatoriosSaldoDisponivel::Finalidade::Exportar, RelatoriosSaldoDisponivel::Forma::Analitico,
                   filtro(QDate(LastYear, 12, 1), ate));
        linhasUltimoMes = r.Q_Analitico->recordCount();
        paginasUltimoMes = r.RelatorioAnalitico->generate()->pageCount();
        r.Q_Analitico->close();
        r.Q_TotalGeral->close();
        QVERIFY2(paginas > 40 && paginasUltimoMes >= 2, qPrintable(QStringLiteral("%1 %2 %3 %4 %5").arg(paginas).arg(paginasUltimoMes).arg(linhas).arg(linhasUltimoMes).arg(fx->scalar(QStringLiteral("select count(*) from kaldo_pec.alcada_compra_diaria where codigo_empresa = 1")))));
        module::LibExit();
    }

    void init()
    {
        module::ensureStarted();
        module::DBSync(fx->db);
        errors.clear();
        messages.clear();
        app::ModuleApplication::instance().setOnException(
            [this](QObject*, const std::exception& e) { errors << core::errorText(e); });
        // The overwrite question is answered Yes, the offer to open the
        // workbook No.
        app::Messages::setResponder([this](const app::MessageRequest& r) {
            messages << r.text;
            return r.buttons == app::MsgButtons::Ok ? app::MsgResult::Ok
                   : r.text == Concluida            ? app::MsgResult::No
                                                    : app::MsgResult::Yes;
        });
        // The progress window shows at once, so that its loop runs from
        // the first rows.
        report_framework::ProgressoRelatorio::setAtraso(0);
        report_framework::ProgressoRelatorio::setAtrasoExportacao(0);
        w.reset(TF_Print_Form5::Create<TF_RSaldoDisponivelVencimento>());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->rbAnalitico->setChecked(true);
        w->AdrockDateTimeEdit1->setDate(QDate(LastYear - 2, 1, 1));
        w->AdrockDateTimeEdit2->setDate(QDate(LastYear, 12, 31));
    }

    void cleanup()
    {
        sqlite3_set_authorizer(fx->db, nullptr, nullptr);
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report_framework::ProgressoRelatorio::setAtraso(500);
        report_framework::ProgressoRelatorio::setAtrasoExportacao(1000);
        app::Messages::setResponder({});
        app::ModuleApplication::instance().setOnException({});
        module::LibExit();
    }

    void cleanupTestCase() { fx.reset(); }

    void wholeOrTold_data()
    {
        QTest::addColumn<Saida>("saida");
        QTest::addColumn<Interrupcao>("interrupcao");
        QTest::addColumn<Momento>("momento");
        const std::pair<Saida, const char*> saidas[] = {
            {Saida::Visualiza, "preview"}, {Saida::Imprime, "print"}, {Saida::Pdf, "PDF"}, {Saida::Planilha, "workbook"}};
        const std::pair<Interrupcao, const char*> interrupcoes[] = {
            {Interrupcao::Conexao, "connection closed"}, {Interrupcao::LibExit, "LibExit"},
            {Interrupcao::Comando, "second command"},    {Interrupcao::ErroBanco, "database error"},
            {Interrupcao::Cancela, "cancel"}};
        const std::pair<Momento, const char*> momentos[] = {
            {Momento::PrimeiraPagina, "first page"}, {Momento::Meio, "half-way"}, {Momento::UltimoMes, "last month"},
            {Momento::AntesDeSalvar, "before Salvar"}};
        for (const auto& [s, sn] : saidas)
            for (const auto& [i, in] : interrupcoes)
                for (const auto& [m, mn] : momentos) {
                    const bool exportacao = s == Saida::Pdf || s == Saida::Planilha;
                    // Before Salvar only an export waits for the user with
                    // its rows read, and only the release takes them away.
                    if (m == Momento::AntesDeSalvar
                        && (!exportacao || (i != Interrupcao::Conexao && i != Interrupcao::LibExit)))
                        continue;
                    // An export's rows are in memory: its progress window
                    // turns the events with its first rows and then at most
                    // every 40 ms, which the test's data does not last for.
                    if (exportacao && (m == Momento::Meio || m == Momento::UltimoMes))
                        continue;
                    QTest::addRow("%s, %s, %s", sn, in, mn) << s << i << m;
                }
    }

    void wholeOrTold()
    {
        QFETCH(Saida, saida);
        QFETCH(Interrupcao, interrupcao);
        QFETCH(Momento, momento);
        QTemporaryDir dir;
        const QString arquivo =
            dir.filePath(saida == Saida::Planilha ? QStringLiteral("abt050.xlsx") : QStringLiteral("abt050.pdf"));
        // An earlier file of the same name, which only a whole report replaces
        // (the print dialog would ask about it itself: a print to a file
        // starts with none).
        if (saida != Saida::Imprime) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Anterior);
        }
        rpt::Report* report = w->Relatorios().RelatorioAnalitico;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        report->setPrinter(&printer);

        // Where the interruption comes: pages whole in the preview; rows laid
        // out or written in the progress window of the others.
        const bool linhasDoPdf = saida == Saida::Pdf || saida == Saida::Planilha || saida == Saida::Imprime;
        // At the first page: while the preview lays it out, before it shows.
        const int alvo = momento == Momento::PrimeiraPagina ? 0
                         : momento == Momento::Meio ? (linhasDoPdf ? linhas / 2 : paginas / 2)
                                                    : (linhasDoPdf ? linhas - linhasUltimoMes + 1
                                                                   : paginas - paginasUltimoMes + 1);
        bool armado = saida == Saida::Visualiza;
        bool interrompido = false;
        QTimer gatilho;
        gatilho.setInterval(0);
        connect(&gatilho, &QTimer::timeout, this, [&] {
            if (!armado || interrompido)
                return;
            if (saida == Saida::Visualiza) {
                if (!report_framework::F_Preview || !report->generating() || report->pageCount() < alvo)
                    return;
            } else {
                auto* p = progressoVisivel();
                if (!p || p->cancelado())
                    return;
                const QString texto = p->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
                // Rows laid out or written, not the statement's first read.
                if (!texto.startsWith(QStringLiteral("Preparando")) && !texto.startsWith(QStringLiteral("Lendo"))
                    && !texto.startsWith(QStringLiteral("Exportando")))
                    return;
                if (primeiroNumero(texto) < alvo)
                    return;
            }
            interrompido = true;
            interromper(interrupcao);
        });
        gatilho.start();

        ModalWatcher watcher;
        // Every action below sends its events to the window itself.
        watcher.activeWithinMs = 0;
        int mostradas = -1;   // pages of the preview the user is left with
        bool exportou = false;
        // Each modal window by its kind: the progress windows are left to
        // the work they watch, anything else unexpected is closed.
        const auto trata = [&](QWidget* win) {
            if (qobject_cast<report_framework::ProgressoRelatorio*>(win))
                return;
            if (win->objectName() == QStringLiteral("F_Preview") && saida == Saida::Visualiza && mostradas < 0) {
                // Until the layout has ended, one way or the other.
                (void)QTest::qWaitFor([&] { return !win->isVisible() || !report->generating(); }, 300000);
                if (win->isVisible() && report->document())
                    mostradas = report->pageCount();
                if (win->isVisible())
                    QTest::keyClick(win, Qt::Key_Escape);
                return;
            }
            if (qobject_cast<QDialog*>(win) && win->inherits("QPrintDialog") && saida == Saida::Imprime && !armado) {
                armado = true;
                QTest::keyClick(win, Qt::Key_Return);
                return;
            }
            auto* d = qobject_cast<report_framework::TF_RelatorioExportar*>(win);
            if (d && !exportou && (saida == Saida::Pdf || saida == Saida::Planilha)) {
                exportou = true;
                d->cxComboFormaExportar->setCurrentIndex(saida == Saida::Pdf ? 1 : 0);
                d->caminho->setText(arquivo);
                if (momento == Momento::AntesDeSalvar) {
                    interrompido = true;
                    interromper(interrupcao);
                }
                armado = true;
                QTest::mouseClick(d->B_Localiza, Qt::LeftButton);
                // Its own button: after a progress window the dialog may be
                // left inactive, where Esc reaches no short cut.
                QTest::mouseClick(d->B_Sair, Qt::LeftButton);
                return;
            }
            if (auto* sair = win->findChild<QAbstractButton*>(QStringLiteral("B_Sair")))
                QTest::mouseClick(sair, Qt::LeftButton);
            else
                QTest::keyClick(win, Qt::Key_Escape);
        };
        for (int i = 0; i < 100; ++i)
            watcher.actions << trata;
        QTest::mouseClick(saida == Saida::Visualiza ? w->B_Visualiza
                          : saida == Saida::Imprime ? w->B_Imprime
                                                    : w->B_Exportar,
                          Qt::LeftButton);
        gatilho.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList janelas;
        for (const ShownWindow& s : watcher.shown)
            janelas << s.objectName;
        if (!interrompido)
            qInfo("the report was whole before the interruption came");

        const bool contado = !errors.isEmpty();
        const bool cancelado = interrupcao == Interrupcao::Cancela && interrompido;
        const QString estado = QStringLiteral("errors %1; messages %2; windows %3")
                                   .arg(errors.join(QLatin1Char('|')), messages.join(QLatin1Char('|')),
                                        janelas.join(QLatin1Char('|')));
        // A second command is no command at all while the first runs: no
        // other window, and the report as if nothing had been pressed.
        if (interrupcao == Interrupcao::Comando) {
            QVERIFY2(!contado, qPrintable(estado));
            const bool exportacao = saida == Saida::Pdf || saida == Saida::Planilha;
            QCOMPARE(janelas.count(QStringLiteral("F_RelatorioExportar")), exportacao ? 1 : 0);
            QCOMPARE(janelas.count(QStringLiteral("F_Preview")), saida == Saida::Visualiza ? 1 : 0);
        }
        // What the user is left with is the whole report, or an error or
        // a cancel they saw, with the earlier file as it was.
        switch (saida) {
        case Saida::Visualiza:
            if (mostradas >= 0)
                QCOMPARE(mostradas, paginas);
            else
                QVERIFY2(contado || cancelado, qPrintable(estado));
            break;
        case Saida::Imprime:
        case Saida::Pdf: {
            const bool sucesso = saida == Saida::Pdf ? messages.contains(Exportado) : !contado && !cancelado;
            if (sucesso) {
                QVERIFY2(!contado, qPrintable(estado));
                QCOMPARE(paginasDoPdf(arquivo), paginas);
            } else {
                QVERIFY2(contado || cancelado, qPrintable(estado));
                QCOMPARE(conteudo(arquivo), saida == Saida::Pdf ? Anterior : QByteArray());
            }
            break;
        }
        case Saida::Planilha:
            if (messages.contains(Concluida)) {
                QVERIFY2(!contado, qPrintable(estado));
                QCOMPARE(linhasDaPlanilha(arquivo), linhas + 1);
            } else {
                QVERIFY2(contado || cancelado, qPrintable(estado));
                QCOMPARE(conteudo(arquivo), Anterior);
            }
            break;
        }
        QVERIFY(!w->commandRunning());
    }
};

QTEST_MAIN(TestWhole)
#include "tst_whole.moc"
