// The window's own rules, run as steps: nothing here restates them.
#include "tools/site_check/Etapas.h"

#include "host_interface/SessionHelpers.h"
#include "platform/data/Query.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QElapsedTimer>
#include <limits>

namespace site_check {

namespace {

QString horario(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString duracao(qint64 segundos)
{
    const qint64 s = qAbs(segundos);
    return QStringLiteral("%1%2:%3:%4")
        .arg(segundos < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void acessoAEmpresa(Passos& p)
{
    p.passo(QStringLiteral("Acesso do usuário à empresa %1").arg(p.opcoes.empresa), [&] {
        // The list of the window's company field, which abt050-report and
        // the demo host keep to as well.
        const QString texto = RelatoriosSaldoDisponivel::textoDaEmpresa(double(p.opcoes.empresa), p.conexao.databaseName());
        if (texto.isNull())
            return Resultado::falhou(QStringLiteral("o usuário %1 não vê a empresa %2 (kaldo.permissao_empresa, ou ela não "
                                                    "existe): a janela não a lista e o abt050-report a recusa")
                                         .arg(UsuarioBanco())
                                         .arg(p.opcoes.empresa));
        return Resultado::ok(QStringLiteral("%1 vê \"%2\"").arg(UsuarioBanco(), texto));
    });
}

void relogioDoServidor(Passos& p)
{
    p.passo(QStringLiteral("Relógio do servidor"), [&] {
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = QDateTime::currentDateTime();
        if (!servidor.isValid())
            return Resultado::falhou(QStringLiteral("o servidor não informou a data e hora (SYSDATE)"));
        const qint64 diferenca = local.addMSecs(-local.time().msec()).secsTo(servidor);
        const QString texto = QStringLiteral("servidor %1, este computador %2, diferença %3")
                                  .arg(horario(servidor), horario(local), duracao(diferenca));
        if (!TF_RSaldoDisponivelVencimento::RelogiosConferem(servidor, local))
            return Resultado::falhou(texto + QStringLiteral("; com mais de 3 horas a janela não abre (\"Data/hora do "
                                                            "servidor é muito diferente do computador local.\")"));
        // A server on UTC and a desktop on UTC-3 sit on the edge: a second
        // of drift either way keeps the window shut.
        if (qAbs(diferenca) >= 3 * 3600 - 5 * 60)
            return Resultado::ok(texto + QStringLiteral("; no limite de 3 horas da janela: alguns minutos a mais (um fuso "
                                                        "diferente, um relógio que adianta) e ela não abre"));
        return Resultado::ok(texto);
    });
}

void leituraMesAMes(Passos& p)
{
    p.passo(QStringLiteral("Leitura do relatório analítico mês a mês, como a janela"), [&] {
        const QDate inicio = p.opcoes.dataInicial;
        const QDate fimDoMes = qMin(QDate(inicio.year(), inicio.month(), 1).addMonths(1).addDays(-1), p.opcoes.dataFinal);
        RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
        relatorios.Q_Analitico->setReadAsNeeded(true);
        const RelatoriosSaldoDisponivel::Filtro filtro{double(p.opcoes.empresa), inicio, p.opcoes.dataFinal, {}, {}, {}};
        QElapsedTimer relogio;
        relogio.start();
        const auto e = relatorios.executar(RelatoriosSaldoDisponivel::Forma::Analitico, filtro);
        data::Query& q = *e.consulta;
        // The first month's rows are those the first page waits for.
        int coluna = -1;
        for (int c = 0; c < q.fieldCount() && coluna < 0; ++c)
            if (q.field(c).fieldName().compare(QLatin1String("data_parcela"), Qt::CaseInsensitive) == 0)
                coluna = c;
        int primeiro = 0;
        while (q.readUpTo(primeiro) && (coluna < 0 || q.cell(primeiro, coluna).toDate() <= fimDoMes))
            ++primeiro;
        const qint64 msPrimeiro = relogio.elapsed();
        q.readUpTo(std::numeric_limits<int>::max());
        const qint64 msTodo = relogio.elapsed();
        const int linhas = q.recordCount();
        q.close();
        const int meses = (p.opcoes.dataFinal.year() - inicio.year()) * 12 + p.opcoes.dataFinal.month() - inicio.month() + 1;
        return Resultado::ok(QStringLiteral("primeiro mês %1 linhas em %2 ms; período inteiro (%3 %4) %5 linhas em %6 ms")
                                 .arg(primeiro)
                                 .arg(msPrimeiro)
                                 .arg(meses)
                                 .arg(meses == 1 ? QStringLiteral("mês") : QStringLiteral("meses"))
                                 .arg(linhas)
                                 .arg(msTodo));
    });
}

} // namespace site_check
