#pragma once
// The command line of our tools, read one way: single-dash words taken as
// long options, --help, Qt's own texts in Portuguese, and the options that
// open a session (--db or --odbc, --usuario) and choose a company and a
// period (--empresa, --de, --ate) declared and checked alike in every tool.
// A refusal is core::BadArguments, which core::refuseArguments tells.
#include "platform/core/CommandLine.h"
#include "tools/comum/Sessao.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>

namespace ferramentas {

// Before the application object: where there is no display (and no
// platform chosen), fonts and painting go offscreen.
void semTelaForaDaTela();

class LinhaDeComando {
public:
    LinhaDeComando();

    // --db and --odbc, and --usuario (the session's user).
    void opcoesDaSessao();
    // --empresa, --de and --ate, with the help texts of the tool.
    void opcoesDaEmpresaEPeriodo(const QString& ajudaEmpresa, const QString& ajudaDe);
    // An option of the tool's own.
    void opcao(const QCommandLineOption& opcao) { analisador_.addOption(opcao); }

    // Reads the arguments (without the program name); false when help was
    // asked for. Throws core::BadArguments.
    bool ler(const QStringList& argumentos);
    QString ajuda() const { return analisador_.helpText(); }

    bool informada(const QString& nome) const { return analisador_.isSet(nome); }
    // The value of an option; empty when not given, refused when blank.
    QString texto(const QString& nome) const { return core::textOption(analisador_, nome); }
    // An option the tool cannot go without.
    QString obrigatoria(const QString& nome) const;

    // Exactly one of --db and --odbc.
    Banco banco() const;
    // --usuario, or the site's user (usuarioDaSessao).
    QString usuario() const;
    // --empresa: a company code, as the module takes it (32 bits).
    qint64 empresa() const;
    // --de or --ate: a day DD/MM/AAAA from 1900 to 9999.
    QDate dia(const QString& nome) const { return core::dateOption(analisador_, nome); }

private:
    QCommandLineParser analisador_;
};

} // namespace ferramentas
