#pragma once
// What the catalog tool prints: per binding unit the number of its
// registrations, per field map its entries, and the XML of an empty object.
#include <QString>
#include <QStringList>

namespace soap {
class InvokableRegistry;
class RemotableTypeRegistry;
} // namespace soap

namespace catalogo {

struct ContagemUnidade {
    int interfaces = 0;
    int operacoes = 0;  // method registrations
    int parametros = 0; // parameter and result registrations
    int classes = 0;    // class bindings
    int tipos = 0;      // array, enumeration and alias bindings
    int nomesItens = 0; // array item names
};

ContagemUnidade contarUnidade(const QString& unidade, const soap::InvokableRegistry& invocaveis,
                              const soap::RemotableTypeRegistry& remotaveis);

// "UNIT interfaces=N ..." lines of every binding unit in load order, then
// "MAP NAME entries=N emptykeys=N" lines. Runs the module's registrations.
QStringList resumo();

// The XML a new, empty object of class `tipo` of `unidade` writes. An
// unknown unit or type is a bad argument (core::BadArguments).
QString xmlObjetoVazio(const QString& unidade, const QString& tipo);

} // namespace catalogo
