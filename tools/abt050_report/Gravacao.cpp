#include "tools/abt050_report/Gravacao.h"

#include "errors/MensagemErro.h"
#include "host_interface/SessionHelpers.h"
#include "platform/core/Errors.h"
#include "platform/core/SaveFile.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/report_engine/DisplayFormat.h"
#include "platform/report_engine/Report.h"
#include "report_framework/ExportXlsx.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "tools/comum/Sessao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

namespace abt050_report {

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// One run of the tool, step by step: the session and the company, the
// report's rows, the targets, the workbook, the PDF, and the targets put in
// place.
class Gravacao {
public:
    Gravacao(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso,
             const std::function<bool()>& interromper)
        : opcoes_(opcoes), progresso_(progresso), interromper_(interromper)
    {
    }

    void executar()
    {
        relogio_.start();
        // Before the queries: they go first, then the connection lets go of
        // its handle, then the handle is closed.
        ferramentas::Sessao sessao(opcoes_.banco, opcoes_.usuario, opcoes_.empresa);
        abrirSessao(sessao);
        // The company's name, the totals and the rows from one committed
        // state (the run itself holds it from here on, while it reads).
        data::ReadTransactionPtr leitura = data::Connection::readOneState(data::DefaultAlias);
        const QString empresa = empresaPermitida();
        // Only the chosen form's definitions and query.
        RelatoriosSaldoDisponivel relatorios(nullptr, opcoes_.sintetico ? RelatoriosSaldoDisponivel::SoSintetico
                                                                        : RelatoriosSaldoDisponivel::SoAnalitico);
        const RelatoriosSaldoDisponivel::Execucao execucao = lerRelatorio(relatorios, empresa);
        leitura.reset();
        acompanharPaginas(*execucao.relatorio);
        anunciarGravacao(*execucao.consulta);
        abrirDestinos();
        if (planilha_)
            gravarPlanilha(*execucao.consulta);
        if (pdf_)
            gravarPdf(*execucao.consulta, *execucao.relatorio);
        colocarNoLugar();
    }

private:
    bool umArquivo() const { return opcoes_.pdf.isEmpty() || opcoes_.xlsx.isEmpty(); }
    bool soPlanilha() const { return opcoes_.pdf.isEmpty(); }
    bool interrompido() const { return interromper_ && interromper_(); }
    void informar(const QString& texto) const
    {
        if (progresso_)
            progresso_(texto);
    }
    void pararSeInterrompido() const
    {
        if (interrompido())
            throw core::Cancelled();
    }

    // Rows read, then rows laid out and pages written, by tenths; rows of a
    // total not known yet, by tens of thousands.
    void porDecimos(const QString& etapa, int feito, int total)
    {
        if (total <= 0) {
            if (decimoAnterior_ < 0 || feito / 10000 != decimoAnterior_) {
                decimoAnterior_ = feito / 10000;
                informar(QStringLiteral("%1: %2").arg(etapa).arg(feito));
            }
            return;
        }
        const int decimo = feito * 10 / total;
        if (decimo != decimoAnterior_) {
            decimoAnterior_ = decimo;
            informar(QStringLiteral("%1: %2 de %3").arg(etapa).arg(feito).arg(total));
        }
    }

    void abrirSessao(ferramentas::Sessao& sessao)
    {
        try {
            sessao.abrir();
        } catch (const data::DatabaseError& e) {
            throw Falha(sessao.falhaAoAbrir(e.message()), Erro);
        }
    }

    // The window offers only the companies the user may see: the same list
    // decides here, before anything is read.
    QString empresaPermitida() const
    {
        const QString empresa = RelatoriosSaldoDisponivel::textoDaEmpresa(double(opcoes_.empresa), data::DefaultAlias);
        if (empresa.isNull())
            throw Falha(QStringLiteral("o usuário %1 não tem acesso à empresa %2 (ou ela não existe)")
                            .arg(UsuarioBanco())
                            .arg(opcoes_.empresa),
                        ErroArgumento);
        return empresa;
    }

    // The run of the report definitions, told what the tool writes: they
    // choose how the rows are read and refuse a reversed period and a
    // report without rows.
    RelatoriosSaldoDisponivel::Execucao lerRelatorio(RelatoriosSaldoDisponivel& relatorios, const QString& empresa)
    {
        informar(QStringLiteral("lendo o relatório %1 da empresa %2 de %3 a %4")
                     .arg(opcoes_.sintetico ? QStringLiteral("sintético") : QStringLiteral("analítico"))
                     .arg(opcoes_.empresa)
                     .arg(opcoes_.dataInicial.toString(FormatoData), opcoes_.dataFinal.toString(FormatoData)));
        const RelatoriosSaldoDisponivel::Filtro filtro{double(opcoes_.empresa), opcoes_.dataInicial, opcoes_.dataFinal,
                                                       empresa, UsuarioBanco(), ArquivoLogotipoEmpresa()};
        using Finalidade = RelatoriosSaldoDisponivel::Finalidade;
        using Forma = RelatoriosSaldoDisponivel::Forma;
        try {
            return relatorios.executar(umArquivo() ? Finalidade::GravarArquivo : Finalidade::GravarArquivos,
                                       opcoes_.sintetico ? Forma::Sintetico : Forma::Analitico, filtro,
                                       [this](data::Query& q) { q.onProgress = [this](int) { return !interrompido(); }; });
        } catch (const RelatoriosSaldoDisponivel::PeriodoInvertido& e) {
            throw Falha(e.message(), ErroArgumento);
        } catch (const RelatoriosSaldoDisponivel::RelatorioVazio& e) {
            throw Falha(e.message(), SemDados);
        }
    }

    // Pages written as they are laid out come with the rows, their total
    // known at the end: they are told by hundreds.
    void acompanharPaginas(rpt::Report& relatorio)
    {
        relatorio.setProgress([this](const rpt::Report::Progress& p) {
            pararSeInterrompido();
            if (p.stage == rpt::Report::Progress::Stage::Pages && p.total <= 0) {
                if (p.done == 1 || p.done / 100 != centenaAnterior_) {
                    centenaAnterior_ = p.done / 100;
                    informar(QStringLiteral("páginas gravadas: %1").arg(p.done));
                }
                return;
            }
            if (p.stage == rpt::Report::Progress::Stage::Rows)
                porDecimos(QStringLiteral("linhas dispostas"), p.done, p.total);
            else
                porDecimos(QStringLiteral("páginas gravadas"), p.done, p.total);
            if (p.done == p.total)
                decimoAnterior_ = -1;
        });
    }

    void anunciarGravacao(const data::Query& consulta) const
    {
        if (soPlanilha())
            informar(QStringLiteral("consulta aberta em %1 ms; gravando a planilha").arg(relogio_.elapsed()));
        else if (umArquivo())
            informar(QStringLiteral("consulta aberta em %1 ms; gravando o relatório").arg(relogio_.elapsed()));
        else
            informar(QStringLiteral("%1 linhas lidas em %2 ms; gravando o relatório")
                         .arg(consulta.recordCount())
                         .arg(relogio_.elapsed()));
    }

    static Falha naoGravou(const core::SaveFile& f)
    {
        return Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(f.target(), f.errorString()), Erro);
    }

    // Each file is written aside and put in place only once whole; with
    // both, neither is put in place unless both were written. Both targets'
    // folders are asked first, before the long work.
    void abrirDestinos()
    {
        // "-" is standard output, for a pipe to a printer's queue.
        const auto destino = [](const QString& alvo) {
            return alvo == QLatin1String("-") ? std::make_unique<core::SaveFile>(STDOUT_FILENO, alvo)
                                              : std::make_unique<core::SaveFile>(alvo);
        };
        if (!opcoes_.xlsx.isEmpty())
            planilha_ = destino(opcoes_.xlsx);
        if (!opcoes_.pdf.isEmpty())
            pdf_ = destino(opcoes_.pdf);
        for (core::SaveFile* f : {planilha_.get(), pdf_.get()})
            if (f && !f->open())
                throw naoGravou(*f);
    }

    void gravarPlanilha(data::Query& consulta)
    {
        report_framework::OpcoesXlsx xlsx;
        // The workbook of a first export from the window.
        xlsx.planilhasVazias = 1;
        xlsx.progresso = [this](int feito, int total) {
            pararSeInterrompido();
            porDecimos(QStringLiteral("linhas exportadas"), feito, total);
        };
        // Ctrl+C while the finished workbook goes into its file.
        xlsx.gravando = [this] { pararSeInterrompido(); };
        try {
            report_framework::gravarXlsx(consulta, *planilha_, xlsx);
        } catch (const core::Error& e) {
            throw Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(opcoes_.xlsx, e.message()), Erro);
        }
        if (soPlanilha())
            informar(QStringLiteral("linhas exportadas: %1").arg(consulta.recordCount()));
        decimoAnterior_ = -1;
    }

    void gravarPdf(const data::Query& consulta, rpt::Report& relatorio)
    {
        try {
            relatorio.writePdf(*pdf_);
        } catch (const core::Error& e) {
            throw Falha(QStringLiteral("não foi possível gravar '%1': %2").arg(opcoes_.pdf, e.message()), Erro);
        }
        if (umArquivo())
            informar(QStringLiteral("%1 linhas lidas, %2 páginas").arg(consulta.recordCount()).arg(relatorio.lastPageCount()));
        if (const int invalidos = relatorio.invalidValueCount())
            informar(QStringLiteral("atenção: %1 valor(es) que não são números finitos foram impressos como %2")
                         .arg(invalidos)
                         .arg(rpt::InvalidNumberMark));
    }

    void colocarNoLugar()
    {
        if (planilha_ && pdf_) {
            if (core::SaveFile* falhou = core::SaveFile::commitTogether(*pdf_, *planilha_))
                throw naoGravou(*falhou);
        } else {
            core::SaveFile& f = planilha_ ? *planilha_ : *pdf_;
            if (!f.commit())
                throw naoGravou(f);
        }
        for (const core::SaveFile* f : {pdf_.get(), planilha_.get()})
            if (f) {
                // The bytes written: a FIFO or a device tells no size.
                const QString gravado = f->target() == QLatin1String("-") ? QStringLiteral("na saída padrão")
                                                                           : QFileInfo(f->target()).absoluteFilePath();
                informar(QStringLiteral("gravado %1 (%2 bytes) em %3 ms").arg(gravado).arg(f->size()).arg(relogio_.elapsed()));
            }
    }

    const Opcoes& opcoes_;
    const std::function<void(const QString&)>& progresso_;
    const std::function<bool()>& interromper_;
    QElapsedTimer relogio_;
    int decimoAnterior_ = -1;
    int centenaAnterior_ = 0;
    std::unique_ptr<core::SaveFile> planilha_;
    std::unique_ptr<core::SaveFile> pdf_;
};

} // namespace

void gravar(const Opcoes& opcoes, const std::function<void(const QString&)>& progresso,
            const std::function<bool()>& interromper)
{
    try {
        Gravacao(opcoes, progresso, interromper).executar();
    } catch (const core::Cancelled&) {
        throw Falha(QStringLiteral("interrompido; nada foi gravado"), Interrompido);
    }
}

QString mensagemDoErro(const Opcoes& opcoes, const QString& mensagemTecnica)
{
    try {
        // A session of its own: the run's one has ended with the error.
        ferramentas::Sessao sessao(opcoes.banco, opcoes.usuario, opcoes.empresa);
        sessao.abrir();
        return errors::mensagemErro(mensagemTecnica);
    } catch (const std::exception&) {
        return mensagemTecnica;
    }
}

} // namespace abt050_report
