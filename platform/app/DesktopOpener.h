#pragma once
// Opens a file in a program of the desktop: the spreadsheet program, or
// whatever the desktop opens that kind of file with. Tests replace the
// starter, so that no real program is started.
#include <QString>
#include <functional>

namespace app {

class DesktopOpener {
public:
    enum class Program {
        Spreadsheet,   // LibreOffice Calc, where installed
        Desktop,       // the desktop's own choice for the file
    };

    // True when the program was started with the file.
    static bool open(Program program, const QString& file);

    using Starter = std::function<bool(Program program, const QString& file)>;
    // Replaces the real start (tests). An empty starter restores it.
    static void setStarter(Starter starter);
};

} // namespace app
