#include "platform/app/DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace app {

namespace {

DesktopOpener::Starter& starter()
{
    static DesktopOpener::Starter s;
    return s;
}

bool startSpreadsheet(const QString& file)
{
    if (const QString localc = QStandardPaths::findExecutable(QStringLiteral("localc")); !localc.isEmpty())
        return QProcess::startDetached(localc, {file});
    if (const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice")); !office.isEmpty())
        return QProcess::startDetached(office, {QStringLiteral("--calc"), file});
    return false;
}

} // namespace

void DesktopOpener::setStarter(Starter s) { starter() = std::move(s); }

bool DesktopOpener::open(Program program, const QString& file)
{
    // An absolute path: a name that starts with a dash is never taken for
    // one of the program's options.
    const QString path = QFileInfo(file).absoluteFilePath();
    if (starter())
        return starter()(program, path);
    if (program == Program::Spreadsheet)
        return startSpreadsheet(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace app
