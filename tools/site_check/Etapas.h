#pragma once
// The check's groups of steps, each printing its own lines through Passos.
#include "tools/site_check/Passos.h"

namespace site_check {

// Every statement embedded in the program, "<area>/<name>", in order.
QStringList instrucoesDoModulo();

// What the ABT050 window decides, by the window's own code (Janela.cpp):
// whether the session's user may see the company at all (the window's
// list, which abt050-report keeps to as well); whether the server's clock
// lets the window open; and how long its month-by-month read of the
// analytic report takes for the first month and the whole period.
void acessoAEmpresa(Passos& p);
void relogioDoServidor(Passos& p);
void leituraMesAMes(Passos& p);

// The database system and the driver, their versions in full (Versoes.cpp).
void versoes(Passos& p);

// The Oracle session as the module's login leaves it (SessaoOracle.cpp):
// the role as a step of its own, the session's roles, the session set-up's
// procedure, each setting the statements assume, the current company, and
// the privileges the statements need on every object they read or write.
void papelEParametros(Passos& p);
// A statement that writes, on Oracle: parsed there (DBMS_SQL), never run.
Resultado analisarEscrita(Passos& p, const QString& texto);

// The plans of the report's statements, judged and printed (Planos.cpp).
void planos(Passos& p, const QStringList& consultas);

} // namespace site_check
