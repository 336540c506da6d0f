#pragma once
// Small questions to the database session, each one statement on
// "Data_Base" through a query that is freed on every way out.
#include <QDateTime>
#include <QImage>
#include <QString>

// The company's name in upper case; "<Todas>" for 0 or less without asking
// the database; empty for a code no company has.
QString NomeEmpresa(double empresa);
// Logo of the session's current company; a null image when there is none or
// it cannot be read. Never raises.
QImage LogotipoEmpresa();
// The same logo as the bytes of its file (empty when there is none).
QByteArray ArquivoLogotipoEmpresa();
// The database user of the session.
QString UsuarioBanco();
// The session's current company.
qint32 EmpresaAtual();
// The database server's clock, to the second.
QDateTime DataHoraServidor();
